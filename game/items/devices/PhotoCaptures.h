#pragma once
#include "engine/base/Event.h"
#include "engine/render/Camera.h"

namespace game {

// Finished photos, for the devices that react to being photographed. PhotoModeController
// (game/photo) derives from it and raises the event.
class PhotoCaptures {
 public:
  // Raised once for each finished photo, with the capture camera.
  static inline engine::Event<engine::Camera*> OnAnyPhotoCaptured;
};

}  // namespace game
