#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/physics/Joint2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

// A part of a vehicle (a wheel, a door) held on by a joint. Once the joint goes, the part
// becomes a world object of its own.
class CarElement : public engine::Behaviour {
 public:
  using OnDetach = engine::BoundEvent;
  // A joint missing at start is noticed this many real seconds later.
  static constexpr float kStartCheckSeconds = 0.01f;

  engine::Ref<engine::Joint2D> joint;
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  engine::Ref<engine::ParticleSystem> particle;
  bool checkJointOnStart = false;
  OnDetach onDetach;

  static void Reflect(engine::ComponentType& t);

  void Start() override;
  void OnJointBreak2D(engine::Joint2D* broken) override;

  void Detach();
  // Makes the joint again from the points it was mounted at, on the part and on the body,
  // which a resize of the body carries along with both.
  void Remount();

 private:
  engine::Routine CheckJoint();
};

}  // namespace game
