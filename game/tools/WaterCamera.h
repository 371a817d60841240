#pragma once
#include "engine/object/Behaviour.h"
#include "engine/render/Camera.h"

namespace game {

// The second camera that draws the liquid layer. So far only keeping its size in step
// with the main camera, which every zoom asks for.
class WaterCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Camera> thisCamera;

  void CorrectSize() {
    if (mainCamera && thisCamera) thisCamera->orthographicSize = mainCamera->orthographicSize;
  }
};

}  // namespace game
