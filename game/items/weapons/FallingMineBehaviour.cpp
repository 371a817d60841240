/*
 * Turns a flying body toward its velocity with a torque that grows with the angle between nose and
 * flight path, damped by its spin.
 */
#include "game/items/weapons/FallingMineBehaviour.h"

#include <cmath>

#include "engine/object/GameObject.h"

namespace game {

namespace {
constexpr float kDeg = 180.0f / 3.14159265358979f;
}  // namespace

engine::Vec2 FallingMineBehaviour::DegreeToVector2(float degrees) {
  return {std::cos(degrees / kDeg), std::sin(degrees / kDeg)};
}

void FallingMineBehaviour::Awake() {
  if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody2D>();
}

void FallingMineBehaviour::FixedUpdate() {
  if (!_rigidbody) return;
  engine::Vec2 v = _rigidbody->velocity();
  // At very low speed the direction of travel is too unsteady to steer by.
  if (v.magnitude() < minSpeed) return;
  engine::Vec2 nose = DegreeToVector2(_rigidbody->rotation() + angleOffset);
  if (applySide && transform()->localScale().x < 0) nose.x = -nose.x;
  engine::Vec2 d = v.normalized();
  float angle = 0;
  if (nose.sqrMagnitude() * d.sqrMagnitude() >= 1e-30f)
    angle = std::atan2(nose.x * d.y - nose.y * d.x, engine::Vec2::Dot(nose, d)) * kDeg;
  _rigidbody->AddTorque(angle * rotationForce - _rigidbody->angularVelocity() * angularDamping);
}

}  // namespace game
