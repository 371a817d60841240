#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"

namespace game {

// A syringe's contents: a moment after the shot the bones break from this part on.
class BoneRemovalSyringe : public engine::Behaviour {
 public:

  void OnEnable() override;
 private:
  engine::Routine Act();
};

}  // namespace game
