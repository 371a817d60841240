/*
 * Steers a dynamic body toward a target angle on every physics step. FixedUpdate first damps the
 * spin, then adds a torque proportional to the remaining angle error. MassFactor feeds both, so
 * heavier bodies are damped and turned harder.
 */
#include "game/items/weapons/GyroscopeBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/DriveItems.h"

namespace game {

void GyroscopeBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &GyroscopeBehaviour::Interact); }

void GyroscopeBehaviour::Awake() {
  if (!rb) rb = GetComponent<engine::Rigidbody2D>();
}

void GyroscopeBehaviour::Interact() {
  isEnabled = !isEnabled;
  if (indicator) indicator->SetActive(isEnabled);
}

float GyroscopeBehaviour::MassFactor() const {
  // The ratio is squared: with the default settings, a mass of 3 gives 3 / 1.5 = 2 and a factor of
  // 4. Without a body the factor is 0.
  float ratio = rb ? rb->mass() / massDivisor : 0.0f;
  return ratio * ratio * intensity * std::clamp(powerScale, 1.0f, 5.0f);
}

void GyroscopeBehaviour::FixedUpdate() {
  if (!isEnabled || !rb || rb->bodyType() != engine::RigidbodyType2D::Dynamic) return;
  float av = rb->angularVelocity() * primaryAVMul / std::max(intensity, 1.0f);
  float m = MassFactor();
  // With the defaults and a factor of 4, a spin of 100 becomes 30 and then 30 * 0.0625 = 1.875.
  av *= std::pow(powBase, m);
  rb->SetAngularVelocity(av);
  float side = transform()->localScale().x > 0 ? 1.0f : -1.0f;
  float target = parameterBehaviour ? parameterBehaviour->_float : 0.0f;
  float e = WrapAngle(side * target - rb->rotation());
  // Both values must be small before the torque is skipped: a body at the right angle that still
  // spins keeps being corrected.
  if (std::fabs(e) < deadZoneDeg && std::fabs(av) < velDeadZoneDegPerSec) return;
  rb->AddTorque(std::clamp(e * m * torqueGain, -maxTorque, maxTorque));
}

}  // namespace game
