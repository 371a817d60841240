#pragma once
#include "engine/object/Behaviour.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {


// An object's burning. So far only the link to its physical object.
class FireDamage : public engine::Behaviour {
 public:
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
};

}  // namespace game
