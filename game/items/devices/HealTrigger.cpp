/*
 * Heals a living part when its solid collider enters, passing the part's own maxHealth as the
 * amount.
 */
#include "game/items/devices/HealTrigger.h"

#include "game/living/LivingBehaviour.h"

namespace game {

void HealTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || other->isTrigger()) return;
  if (auto* living = other->GetComponent<LivingBehaviour>()) living->Heal(living->maxHealth, true);
}

}  // namespace game
