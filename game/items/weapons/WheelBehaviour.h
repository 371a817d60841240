#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "game/core/ParameterBehaviour.h"

namespace game {

// A motor wheel: drives its wheel joint toward the speed of its number parameter, reverses,
// brakes, breaks off and stiffens its suspension under load.
class WheelBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::WheelJoint2D> wheelJoint;
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  float acceleration = 0;
  bool isReversed = false;
  float currentForce = 0;  // the motor speed, never below 0
  bool isEnabled = false;
  bool isBroken = false;
  bool isBrakesOn = true;
  bool adaptiveSuspension = true;
  float suspensionSmoothSpeed = 3;
  float maxFrequencyMultiplier = 5;
  float _baseFrequency = 0;
  float _baseDampingRatio = 0;

  static void Reflect(engine::ComponentType& t);

  engine::Transform* _transform() const { return transform(); }
  void Interact();
  void Reverse();
  void SetBrakes(bool value);
  void Break();
  void Acceleration(float force);
  void SetSpeed(float speed);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  float Target() const;
};

}  // namespace game
