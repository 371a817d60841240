#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"

namespace game {

// A syringe's contents: shortly after the shot the part's joint to its parent gives way
// under the least force.
class SeparatingSyringe : public engine::Behaviour {
 public:

  void OnEnable() override;
 private:
  engine::Routine Act();
};

}  // namespace game
