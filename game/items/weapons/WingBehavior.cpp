/*
 * Turns the wing's motion through still air into one force and one torque per physics step.
 * FixedUpdate takes the velocity at the lift point, derives the angle of attack and builds lift
 * and drag from it, then adds a torque that swings the nose toward the angle Trim asks for.
 * Separately, a hard collision bursts the tank once, which does not stop the flight forces.
 */
#include "game/items/weapons/WingBehavior.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/items/weapons/DriveItems.h"

namespace game {

using engine::Vec2;

namespace {
constexpr float kDeg = 180.0f / 3.14159265358979f;

float Limit(float v, float bound) { return std::clamp(v, -bound, bound); }
}  // namespace

void WingBehavior::Awake() { rb = GetComponent<engine::Rigidbody2D>(); }

// Blends the fixed trim angle with the attack angle that holds the nose trimAngle above the
// horizon. Facing right with trim 6 and sinking at 10 degrees, delta is 16; autoLevel 1 returns 16
// and 0.5 returns 11.
float WingBehavior::Trim(float s, Vec2 d) const {
  if (autoLevel <= 0) return trimAngle;
  Vec2 g = engine::Physics2D::gravity;
  Vec2 u = g.sqrMagnitude() > 0 ? -g.normalized() : Vec2{0, 1};
  float beta = std::atan2(-s * u.x, s * u.y) * kDeg;
  float t0 = s >= 0 ? trimAngle : -trimAngle;
  float phi = std::atan2(d.y, d.x) * kDeg;
  float delta = WrapAngle(beta + t0 - phi);
  return trimAngle + std::clamp(autoLevel, 0.0f, 1.0f) * (s * delta - trimAngle);
}

void WingBehavior::FixedUpdate() {
  if (!rb || rb->bodyType() != engine::RigidbodyType2D::Dynamic || IsHeldByPlayer(gameObject())) return;
  engine::Vec3 scale = transform()->lossyScale();
  float s = scale.x < 0 ? -1.0f : 1.0f;
  Vec2 right = transform()->right(), up = transform()->up();
  Vec2 com = rb->worldCenterOfMass();
  Vec2 p = liftPoint ? Vec2(liftPoint->position()) : com;
  Vec2 v = rb->GetPointVelocity(p);
  float c = v.magnitude();
  // This also keeps the division by c below away from zero.
  if (c < 0.5f) return;
  Vec2 d = v / c;
  float alpha = std::atan2(-Vec2::Dot(up, d), s * Vec2::Dot(right, d));
  lastAttackAngle = alpha * kDeg;

  float area = std::fabs(scale.x * scale.y) * chordLength * span;
  // Lift, alignment and damping use the capped speed, while drag keeps growing with the full one.
  float w = std::min(c, maxAeroSpeed);
  float qL = 0.5f * airDensity * w * w * area;
  float qD = 0.5f * airDensity * c * c * area;
  float lift = liftCoefficient * std::sin(2 * alpha) * qL;
  float sinA = std::sin(alpha);
  float drag = (baseDrag + stallDrag * sinA * sinA) * qD;
  // Offsets drag by a share of the weight; the floor at 0 keeps it from turning into thrust.
  if (levelHold > 0)
    drag = std::max(0.0f, drag - levelHold * rb->mass() * std::fabs(rb->gravityScale()) *
                                     engine::Physics2D::gravity.magnitude());
  Vec2 force = Vec2{-d.y, d.x} * (lift * s) - d * drag;
  rb->AddForce(force);

  float step = engine::Time::fixedDeltaTime();
  float inertia = rb->inertia();
  float e = WrapAngle(std::clamp(Trim(s, d), -maxAttackAngle, maxAttackAngle) - alpha * kDeg);
  float r = e / std::max(alignRange, 1.0f);
  float align = std::fabs(scale.x) * chordLength * qL * alignStrength * s * r / std::sqrt(r * r + 1);
  // Allows at most the torque that closes the angle error in one step, so the nose does not swing
  // past its target.
  align = Limit(align, std::fabs(e / kDeg) * inertia / (step * step));
  float omega = rb->angularVelocity() / kDeg;
  float damping = omega * chordLength * chordLength * area * pitchDamping * airDensity *
                  (w + chordLength * std::fabs(omega) * spinFlow);
  // Allows at most what stops the spin within one step; more would reverse it.
  damping = Limit(damping, std::fabs(omega) * inertia / step);
  // The force is applied at the centre of mass, so the leverage of the lift point is added here as
  // a cross product.
  Vec2 arm = p - com;
  float torque = arm.x * force.y - arm.y * force.x + align - damping;
  rb->AddTorque(Limit(torque, inertia * (maxSpinChange / kDeg) / step));
}

void WingBehavior::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (isRuptured || collision.contactCount() == 0) return;
  if (collision.GetContact(0).normalImpulse > ruptureImpulse) TriggerFuelTankRupture();
}

void WingBehavior::TriggerFuelTankRupture() {
  if (isRuptured) return;
  isRuptured = true;
  if (fireEffect) fireEffect->Play();
  if (explosionPrefab) engine::Instantiate(explosionPrefab.get(), transform()->position(), engine::Quaternion::identity());
}

}  // namespace game
