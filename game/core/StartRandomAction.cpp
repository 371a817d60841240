/*
 * Draws at Start unless the choice is blocked, and raises the event when the draw is at or under
 * the chance.
 */
#include "game/core/StartRandomAction.h"

#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"

namespace game {

void StartRandomAction::Reflect(engine::ComponentType& t) {
  t.Op("TryTriggerEvent", &StartRandomAction::TryTriggerEvent);
  t.Op("TriggerEvent", &StartRandomAction::TriggerEvent);
}

void StartRandomAction::Start() {
  if (!isChoiceBlocked) TryTriggerEvent();
}

void StartRandomAction::TryTriggerEvent() {
  // A whole-number percent: chance 0 still fires on a draw of exactly 0.
  if (static_cast<float>(engine::Random::RangeInclusive(0, 100)) <= chance) TriggerEvent();
}

void StartRandomAction::TriggerEvent() {
  if (isHapenned) return;
  // Set before the event goes out, so a listener that calls back in here cannot raise it twice.
  isHapenned = true;
  onEventTriggered.Invoke();
}

}  // namespace game
