#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"

namespace game {

// A syringe's contents: the skin regrows, and heals, from this part on.
class RegenerationSyringe : public engine::Behaviour {
 public:

  void OnEnable() override;

};

}  // namespace game
