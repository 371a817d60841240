#include "game/core/ParentOnJoint.h"

#include "engine/object/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

void ParentOnJoint::Start() {
  engine::Ref<ParentOnJoint> self = this;
  engine::Tweens::DelayedCall(startCheckTime, [self] {
    if (self && !self->joint2D) self->Detach();
  }, true, this);
}

void ParentOnJoint::OnJointBreak2D(engine::Joint2D*) { Detach(); }

// The physical object forgets its parent too: a drag in stopped time would put it back there.
void ParentOnJoint::Detach() {
  transform()->SetParent(nullptr);
  if (auto* physical = GetComponent<PhysicalBehaviour>()) physical->parent = nullptr;
}

}  // namespace game
