/*
 * Calls HealPart on the part's EntityConnection after a random delay that starts when the
 * component is enabled.
 */
#include "game/living/HealingSyringe.h"

#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "game/living/EntityConnection.h"

namespace game {

void HealingSyringe::OnEnable() {
  // The integer Range leaves out its upper bound, so the delay is 1 or 2 seconds, never 3.
  if (GetComponent<EntityConnection>()) StartCoroutine(Act(engine::Random::Range(1, 3)));
}

engine::Routine HealingSyringe::Act(int delay) {
  co_await engine::wait::Seconds(static_cast<float>(delay));
  if (auto* connection = GetComponent<EntityConnection>()) connection->HealPart(nullptr);
}

}  // namespace game
