#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Joint2D.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {


// An item made of several physical objects that move as one.
class ModularObject : public engine::Behaviour {
 public:
  std::vector<engine::Ref<PhysicalBehaviour>> parts;
  std::vector<engine::Ref<engine::Joint2D>> joints;
  std::vector<engine::Ref<engine::HingeJoint2D>> jointsToSaveLimits;
  bool saving = false;
};

}  // namespace game
