#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"

namespace game {

// A syringe's contents: heals the body from this part on after one or two seconds.
class HealingSyringe : public engine::Behaviour {
 public:

  void OnEnable() override;
 private:
  engine::Routine Act(int delay);
};

}  // namespace game
