/*
 * Ramps a wheel joint's motor up toward a target number while switched on and back down to zero
 * while switched off. Update moves currentForce a little each frame and hands it to SetSpeed,
 * which turns it into signed motor settings for the joint. Independently, FixedUpdate stiffens the
 * suspension under load, starting from the base values that Start read from the joint.
 */
#include "game/items/weapons/WheelBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "game/core/Utility.h"

namespace game {

namespace {
// Objects taken out of collision live on this layer.
constexpr int kOutOfCollisionLayer = 7;
}  // namespace

void WheelBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &WheelBehaviour::Interact);
  t.Op("Reverse", &WheelBehaviour::Reverse);
  t.Op("SetBrakes", &WheelBehaviour::SetBrakes);
  t.Op("Break", &WheelBehaviour::Break);
  t.Op("Acceleration", &WheelBehaviour::Acceleration);
  t.Op("SetSpeed", &WheelBehaviour::SetSpeed);
}

void WheelBehaviour::Start() {
  if (!wheelJoint) return;
  _baseFrequency = wheelJoint->suspension().frequency;
  _baseDampingRatio = wheelJoint->suspension().dampingRatio;
}

float WheelBehaviour::Target() const { return parameterBehaviour ? parameterBehaviour->_float : 0.0f; }

void WheelBehaviour::Interact() {
  if (isBroken) return;
  isEnabled = !isEnabled;
}

void WheelBehaviour::Reverse() {
  isReversed = !isReversed;
  SetSpeed(currentForce);
}

void WheelBehaviour::Acceleration(float force) { currentForce += engine::Time::deltaTime() * force; }

void WheelBehaviour::Update() {
  float dt = engine::Time::deltaTime();
  if (isEnabled) {
    // This only speeds the wheel up: lowering the parameter while it runs leaves the current speed
    // as it is.
    if (currentForce < Target()) {
      currentForce += acceleration * dt;
      SetSpeed(currentForce);
    }
  } else if (currentForce > 0) {
    currentForce -= acceleration * dt;
    // The last step can land below zero; SetSpeed then sets currentForce to 0, which also ends
    // this branch.
    SetSpeed(currentForce);
  }
}

void WheelBehaviour::SetSpeed(float speed) {
  if (speed < 0) {
    currentForce = 0;
    speed = 0;
  }
  if (!wheelJoint) return;
  float s = isReversed ? -speed : speed;
  float side = static_cast<float>(Utility::GetObjectSide(transform()));
  engine::JointMotor2D motor = wheelJoint->motor();
  motor.motorSpeed = -(s * side);
  wheelJoint->SetMotor(motor);
  // A motor left on at speed 0 holds the wheel still, so brakes keep it on; without them the wheel
  // rolls freely at 0.
  wheelJoint->SetUseMotor(s != 0 || isBrakesOn);
}

void WheelBehaviour::SetBrakes(bool value) {
  isBrakesOn = value;
  if (wheelJoint && currentForce <= 0) wheelJoint->SetUseMotor(value);
}

void WheelBehaviour::Break() {
  isEnabled = false;
  isBroken = true;
  // Draws of 7 to 10 leave the wheel attached but dead; 0 to 6, seven cases of eleven, break it
  // off.
  if (engine::Random::RangeInclusive(0, 10) > 6 || !wheelJoint) return;
  engine::GameObject* holder = wheelJoint->gameObject();
  engine::Object::Destroy(wheelJoint.get());
  holder->SetLayer(kOutOfCollisionLayer);
  holder->transform()->SetParent(nullptr);
}

void WheelBehaviour::FixedUpdate() {
  if (!adaptiveSuspension || !wheelJoint) return;
  float step = engine::Time::fixedDeltaTime();
  engine::Rigidbody2D* own = wheelJoint->attachedRigidbody();
  float weight = std::fabs(engine::Physics2D::gravity.y) * (own ? own->mass() : 0.0f);
  float load = weight > 0 ? wheelJoint->GetReactionForce(step).magnitude() / weight : 1.0f;
  load = std::clamp(load, 1.0f, maxFrequencyMultiplier);
  // Spring stiffness goes with the square of the frequency, so a load of 4 needs only twice the
  // base frequency.
  float target = std::sqrt(load) * _baseFrequency;
  engine::JointSuspension2D s = wheelJoint->suspension();
  // With a smooth speed of 3 and a step of 0.02 s this closes 6% of the gap; the clamp prevents
  // overshoot.
  s.frequency += (target - s.frequency) * std::clamp(suspensionSmoothSpeed * step, 0.0f, 1.0f);
  s.dampingRatio = _baseDampingRatio;
  wheelJoint->SetSuspension(s);
}

}  // namespace game
