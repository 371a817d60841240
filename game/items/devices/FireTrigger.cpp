/*
 * Whether the body already burns is checked on entry; the delayed call holds a Ref and tests it
 * again, since the body may be gone by then.
 */
#include "game/items/devices/FireTrigger.h"

#include "engine/tween/Tweens.h"
#include "game/core/FireDamage.h"

namespace game {

void FireTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  auto* fire = other ? other->GetComponent<FireDamage>() : nullptr;
  if (!fire || fire->isBurning || !gameObject()->activeInHierarchy()) return;
  engine::Ref<FireDamage> target = fire;
  engine::Tweens::DelayedCall(kDelaySeconds, [target] {
    if (target) target->StartBurning();
  }, false, fire);
}

}  // namespace game
