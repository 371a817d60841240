#pragma once
#include "engine/object/Behaviour.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {


// Where blades and needles stab into a body part. So far only the link to its physical
// object.
class SharpConnector : public engine::Behaviour {
 public:
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
};

}  // namespace game
