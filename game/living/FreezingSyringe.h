#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"

namespace game {

// A syringe's contents: the bones freeze from this part on, shortly after the shot.
class FreezingSyringe : public engine::Behaviour {
 public:

  void OnEnable() override;
 private:
  engine::Routine Act();
};

}  // namespace game
