#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/ParameterBehaviour.h"

namespace game {

// A hull that levels itself in water and locks its rotation once level.
class BoatBehaviour : public engine::Behaviour {
 public:
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  float balanceForce = 50;
  float flatLevelAngle = 0.15f;
  bool isFreezed = false;

  static void Reflect(engine::ComponentType& t);

  void SetFreeze(bool value);

  void Awake() override;
  void Update() override;
};

}  // namespace game
