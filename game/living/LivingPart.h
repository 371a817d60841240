#pragma once
#include "engine/object/Behaviour.h"
#include "engine/physics/HingeJoint2D.h"

namespace game {

class HumanoidBehaviour;

// The motor side of one body part. So far the link to its body, its force and the hinge
// that holds it to its parent.
class LivingPart : public engine::Behaviour {
 public:
  engine::Ref<HumanoidBehaviour> humanBeh;
  float force = 0.0f;
  engine::Ref<engine::HingeJoint2D> connectedJoint;
  bool canBreak = false;

  // Paints the torn joint of a part that broke off; the wound comes with the joints.
  void PaintPartConnection() {}
};

}  // namespace game

#include "game/living/HumanoidBehaviour.h"
