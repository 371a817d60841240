#pragma once
#include "engine/object/Behaviour.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {


// On a template root without a physical object of its own: names the one that stands
// for the whole item.
class ObjectMediator : public engine::Behaviour {
 public:
  engine::Ref<PhysicalBehaviour> mainObject;
};

}  // namespace game
