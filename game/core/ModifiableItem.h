#pragma once
#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"

namespace game {

// Lets an item's template react once a mod item has been built from data.
class ModifiableItem : public engine::Behaviour {
 public:
  engine::Event<> onModified;
  void CallEvent() { onModified.Invoke(); }
};

}  // namespace game
