/*
 * Launches the boss when one particular bomb item explodes in the zone. Entering hooks a listener
 * to the bomb, leaving takes it off after a short delay, and isTriggered lets only the first
 * explosion summon even if several bombs are hooked.
 */
#include "game/bosses/MoonieSummonTrigger.h"

#include "engine/physics/Collider2D.h"
#include "game/bosses/HalloweenBossIntroduction.h"
#include "game/bosses/MoonieBossIntroduction.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

void MoonieSummonTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  if (isTriggered || !other || BossDefeated(MoonieBossIntroduction::kBossId)) return;
  engine::GameObject* go = other->gameObject();
  auto* bomb = go->GetComponent<BombBehaviour>();
  auto* physical = go->GetComponent<PhysicalBehaviour>();
  // A bomb already hooked is passed over, so one that enters with several colliders still gets a
  // single listener.
  if (!bomb || !physical || physical->itemID != kSummoningItem || cachedListeners.Has(bomb)) return;
  engine::Ref<MoonieSummonTrigger> self = this;
  cachedListeners.Add(bomb, [self] {
    if (self) self->Summon();
  });
}

// A bomb that explodes just after leaving still summons.
void MoonieSummonTrigger::OnTriggerExit2D(engine::Collider2D* other) {
  auto* bomb = other ? other->gameObject()->GetComponent<BombBehaviour>() : nullptr;
  if (bomb && cachedListeners.Has(bomb)) cachedListeners.RemoveLater(*this, bomb, kListenerRemoveDelay);
}

void MoonieSummonTrigger::Summon() {
  if (isTriggered) return;
  isTriggered = true;
  if (moonieBossIntroduction) moonieBossIntroduction->LaunchBoss();
  // Hiding the zone does not end this method, so the eyes are still swapped below.
  gameObject()->SetActive(false);
  if (oldEyes) oldEyes->SetActive(false);
  if (summoningEyes) summoningEyes->SetActive(true);
}

}  // namespace game
