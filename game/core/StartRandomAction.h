#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"

namespace game {

// A one-time random event at spawn (a lucky variant of an item). A restored object keeps
// the outcome it had instead of drawing again.
class StartRandomAction : public engine::Behaviour {
 public:
  float chance = 50.0f;  // percent
  engine::BoundEvent onEventTriggered;
  bool isHapenned = false;
  bool isChoiceBlocked = false;

  static void Reflect(engine::ComponentType& t);

  void Start() override;
  void TryTriggerEvent();
  // Raises the event the first time, whatever the draw.
  void TriggerEvent();
};

}  // namespace game
