#pragma once
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

// Turns a flying body (an arrow, a dart) toward its direction of flight.
class RotateByVelocity : public engine::Behaviour {
 public:
  // Slower than this the body is left to tumble.
  static constexpr float kMinSpeed = 0.5f;
  // Within this many degrees of its flight the spin is damped a little.
  static constexpr float kDampingAngle = 25.0f;
  static constexpr float kMinDamping = 0.95f;

  engine::Ref<engine::Rigidbody2D> rb;
  float intensity = 1.0f;
  // The body's nose, in its own space.
  engine::Vec2 direction{1, 0};

  void Awake() override;
  void FixedUpdate() override;

  // The angle from `from` to `to` in degrees, in (-180, 180].
  static float SignedAngle(engine::Vec2 from, engine::Vec2 to);
};

}  // namespace game
