#pragma once
#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Camera.h"
#include "game/tools/WaterCamera.h"

namespace game {

// Photo mode over the running sandbox. So far only what the tools and the camera need of
// it: the event of a finished photo and handing the gameplay camera over and back.
class PhotoModeController : public engine::Behaviour {
 public:
  // Raised once for each finished photo, with the capture camera.
  static inline engine::Event<engine::Camera*> OnAnyPhotoCaptured;

  // Switches the camera controller off and blocks camera movement, remembering both.
  void SuspendGameplayCameraControl();
  // Puts both back and brings the water camera in line with the gameplay camera.
  void RestoreGameplayCameraControl();

 private:
  bool suspended_ = false;
  bool savedControllerEnabled_ = true;
  bool savedMovementBlocked_ = false;
  engine::Ref<WaterCamera> waterCamera_;
};

}  // namespace game
