/*
 * Steers a hinge motor toward a target angle on every fixed step. Interact only flips isAtTarget;
 * RotateToAngle then picks the target, gets the signed error from AngleError and turns it into a
 * motor speed.
 */
#include "game/items/devices/ServoBehaviour.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tweens.h"
#include "game/core/AudioManager.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

using engine::Vec2;
using engine::Vec3;


void ServoBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &ServoBehaviour::Interact); }

void ServoBehaviour::Awake() {
  if (!_hingeJoint) _hingeJoint = GetComponent<engine::HingeJoint2D>();
  if (_hingeJoint) {
    maxMotorTorque = _hingeJoint->motor().maxMotorTorque;
    _hingeJoint->SetUseMotor(true);
  }
  if (indicator) indicator->SetActive(isAtTarget);
}

void ServoBehaviour::Interact() {
  isAtTarget = !isAtTarget;
  if (indicator) indicator->SetActive(isAtTarget);
}

float ServoBehaviour::AngleError(float target, float jointAngle) {
  float e = target - jointAngle;
  // Wraps the error into one turn, then takes the shorter way: target 10 and joint 350 give -340,
  // wrapped to 20, while target 350 and joint 10 give 340, returned as -20.
  e -= 360.0f * std::floor(e / 360.0f);
  e = std::clamp(e, 0.0f, 360.0f);
  return e > 180.0f ? e - 360.0f : e;
}

void ServoBehaviour::RotateToAngle() {
  if (!_hingeJoint) return;
  float target = isAtTarget && parameterBehaviour ? parameterBehaviour->_float : 0.0f;
  float e = AngleError(target, _hingeJoint->jointAngle());
  float step = engine::Time::fixedDeltaTime();
  float motorSpeed = 0;
  // The speed that would close the error in one step, capped at speed: with a 0.02 step, an error
  // of 1 gives 50 and an error of 10 is held to 100. This slows the hinge near the target instead
  // of overshooting.
  if (std::fabs(e) > deadZone) motorSpeed = step > 0 ? std::clamp(e / step, -speed, speed) : (e > 0 ? speed : -speed);
  _hingeJoint->SetMotor({motorSpeed, maxMotorTorque});
  _hingeJoint->SetUseMotor(true);
}

}  // namespace game
