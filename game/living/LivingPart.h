#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/physics/HingeJoint2D.h"

namespace game {

class HumanoidBehaviour;
class PhysicalBehaviour;

// The motor side of one body part. So far the links to its body and its own part.
class LivingPart : public engine::Behaviour {
 public:
  engine::Ref<HumanoidBehaviour> humanBeh;
  // Balance strength per second.
  float force = 0.0f;
  // The hinge on this part that holds it to its parent; none on the root.
  engine::Ref<engine::HingeJoint2D> connectedJoint;
  bool canBreak = false;
  // Where the part joins its parent.
  engine::Ref<engine::Transform> partConnection;
  engine::Ref<PhysicalBehaviour> po;

  void Awake() override;

  // Paints the torn joint of a part that broke off; the wound comes with the joints.
  void PaintPartConnection() {}
};

}  // namespace game

#include "game/living/HumanoidBehaviour.h"
