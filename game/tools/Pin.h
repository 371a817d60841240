#pragma once
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/core/BodyLink.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/tools/WireDeleter.h"

namespace game {

// A pin through two overlapping bodies, like a nail through two boards: a hinge on the
// first body at the pin's point, connected to the second, which carries the pin's
// picture. It removes itself when it has nothing to join or its hinge is gone.
class Pin : public engine::Behaviour, public BodyLink {
 public:
  static constexpr int32_t kDefaultJointForce = 50000;

  engine::Ref<PhysicalBehaviour> firstBody;
  engine::Ref<PhysicalBehaviour> secondBody;
  engine::Ref<WireDeleter> deleter;
  // The hinge's break force; 0 holds whatever pulls at it.
  int32_t jointForce = kDefaultJointForce;
  engine::Ref<engine::HingeJoint2D> joint;
  bool isJointCreated = false;

  engine::Transform* tr() const { return transform(); }

  void MakeJoint();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void FindBodies();
};

}  // namespace game
