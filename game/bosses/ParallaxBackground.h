#pragma once
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"

namespace game {

// Moves a background against the camera's motion by a fraction on each axis.
class ParallaxBackground : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> background;
  float parallaxScaleX = 0.5f, parallaxScaleY = 0.5f;
  engine::Ref<engine::Transform> mainCamera;
  engine::Vec3 previousCameraPosition;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
