/*
 * Schedules one delayed call that detaches the object, unless the component is gone by then.
 */
#include "game/core/DelayedUnParent.h"

#include "engine/object/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void DelayedUnParent::Start() {
  engine::Ref<DelayedUnParent> self = this;
  engine::Tweens::DelayedCall(delayTime, [self] {
    if (self) self->transform()->SetParent(nullptr);
  }, true, this);
}

}  // namespace game
