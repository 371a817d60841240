#include "game/core/ParentOnJoint.h"

#include "engine/object/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void ParentOnJoint::Start() {
  engine::Ref<ParentOnJoint> self = this;
  engine::Tweens::DelayedCall(startCheckTime, [self] {
    if (self && !self->joint2D) self->transform()->SetParent(nullptr);
  }, true, this);
}

void ParentOnJoint::OnJointBreak2D(engine::Joint2D*) { transform()->SetParent(nullptr); }

}  // namespace game
