#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "game/items/devices/CameraBehaviour.h"

namespace game {

// The screen of a video camera: activation switches between the filmed picture and a
// blank background. Losing the monitor takes its camera with it.
class CameraMonitorBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> indicator;
  engine::Ref<engine::GameObject> renderImage;
  engine::Ref<engine::GameObject> background;
  engine::Ref<engine::GameObject> cameraIndicator;
  engine::Ref<engine::GameObject> camera;
  engine::Ref<CameraBehaviour> cameraBehaviour;
  bool isActivated = true;

  static void Reflect(engine::ComponentType& t);

  void Interact();

  void Awake() override;
  void OnDisable() override;
};

}  // namespace game
