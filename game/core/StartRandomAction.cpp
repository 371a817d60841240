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
  if (engine::Random::Range(0.0f, 100.0f) <= chance) TriggerEvent();
}

void StartRandomAction::TriggerEvent() {
  if (isHapenned) return;
  isHapenned = true;
  onEventTriggered.Invoke();
}

}  // namespace game
