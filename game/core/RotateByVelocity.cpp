/*
 * Each physics step steers a dynamic body by torque, in proportion to its speed and to the signed
 * angle between nose and velocity. Slow bodies and the one the player holds are left alone.
 */
#include "game/core/RotateByVelocity.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "game/core/PlayerDrag.h"

namespace game {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
}

void RotateByVelocity::Awake() { rb = GetComponent<engine::Rigidbody2D>(); }

float RotateByVelocity::SignedAngle(engine::Vec2 from, engine::Vec2 to) {
  float a = (std::atan2(to.y, to.x) - std::atan2(from.y, from.x)) * kDegreesPerRadian;
  // Wraps to the short way round: from 170 to -170 degrees the difference is -340, which becomes
  // 20.
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a > 180.0f) a -= 360.0f;
  return a;
}

void RotateByVelocity::FixedUpdate() {
  engine::Rigidbody2D* body = rb.get();
  if (!body || body->bodyType() != engine::RigidbodyType2D::Dynamic) return;
  if (PlayerDrag::Holds(gameObject())) return;
  engine::Vec2 velocity = body->velocity();
  float speed = velocity.magnitude();
  if (speed < kMinSpeed) return;
  engine::Vec3 nose = transform()->TransformVector({direction.x, direction.y, 0});
  float a = SignedAngle({nose.x, nose.y}, velocity);
  if (std::fabs(a) < kDampingAngle)
    body->SetAngularVelocity(body->angularVelocity() * std::clamp(a / kDampingAngle, kMinDamping, 1.0f));
  // The angle's sign sets the turning direction, and the torque fades to zero as the nose lines
  // up.
  body->AddTorque(speed * a * intensity);
}

}  // namespace game
