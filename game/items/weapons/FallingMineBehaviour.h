#pragma once
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

// Keeps a mortar shell's nose along its flight path.
class FallingMineBehaviour : public engine::Behaviour {
 public:
  float angleOffset = -90;  // the nose, in degrees from the right axis
  bool applySide = false;
  float rotationForce = 10;
  float angularDamping = 1;
  float minSpeed = 0.1f;
  engine::Ref<engine::Rigidbody2D> _rigidbody;

  static engine::Vec2 DegreeToVector2(float degrees);

  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace game
