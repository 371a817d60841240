/*
 * Hooks a listener to each bomb that enters and drops it some time after the bomb leaves, so an
 * explosion just outside still counts.
 */
#include "game/bosses/BossDamageTrigger.h"

#include "engine/base/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/bosses/ShadowKeeperBoss.h"

namespace game {

// A force of 25 gives 2.5 and so 2, while 35 gives 3.5 and so 4.
int BossDamageTrigger::DamageOf(float explosionForce) { return engine::Mathf::RoundToInt(explosionForce / 10.0f); }

void BossDamageTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  auto* bomb = other ? other->gameObject()->GetComponent<BombBehaviour>() : nullptr;
  // Without the Has test, a bomb entering again while still listed would do its damage twice.
  if (!bomb || cachedListeners.Has(bomb)) return;
  engine::Ref<BossDamageTrigger> self = this;
  engine::Ref<BombBehaviour> bombRef = bomb;
  cachedListeners.Add(bomb, [self, bombRef] {
    // The force as it is at the moment of the explosion.
    if (self && bombRef && self->shadowKeeperBoss) self->shadowKeeperBoss->TakeDamage(DamageOf(bombRef->explosionForce));
  });
}

void BossDamageTrigger::OnTriggerExit2D(engine::Collider2D* other) {
  auto* bomb = other ? other->gameObject()->GetComponent<BombBehaviour>() : nullptr;
  if (bomb && cachedListeners.Has(bomb)) cachedListeners.RemoveLater(*this, bomb, listenerRemoveDelay);
}

}  // namespace game
