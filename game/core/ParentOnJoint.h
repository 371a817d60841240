#pragma once
#include "engine/object/Behaviour.h"
#include "engine/physics/Joint2D.h"

namespace game {

// A child held on by a joint: it leaves its parent once the joint is gone, so that what
// came off stays where it lies when the rest is moved, mirrored or removed.
class ParentOnJoint : public engine::Behaviour {
 public:
  engine::Ref<engine::Joint2D> joint2D;
  float startCheckTime = 0.05f;  // real seconds

  void Start() override;
  void OnJointBreak2D(engine::Joint2D* joint) override;

 private:
  void Detach();
};

}  // namespace game
