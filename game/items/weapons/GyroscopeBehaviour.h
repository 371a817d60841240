#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/ParameterBehaviour.h"

namespace game {

// Holds its body at the angle of its number parameter (mirrored bodies at the opposite
// angle), damping the spin harder on heavier bodies.
class GyroscopeBehaviour : public engine::Behaviour {
 public:
  bool isEnabled = true;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<engine::GameObject> indicator;
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  float intensity = 1;
  float primaryAVMul = 0.3f;
  float massDivisor = 1.5f;
  float powBase = 0.5f;
  float powerScale = 1;
  float torqueGain = 1;
  float maxTorque = 8000;
  float deadZoneDeg = 0.25f;
  float velDeadZoneDegPerSec = 0.1f;

  static void Reflect(engine::ComponentType& t);

  void Interact();
  // The mass factor of the torque and the damping power.
  float MassFactor() const;

  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace game
