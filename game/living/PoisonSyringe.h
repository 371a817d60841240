#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"

namespace game {

// A syringe's contents: after one or two seconds every part of the body is hurt badly.
class PoisonSyringe : public engine::Behaviour {
 public:

  void OnEnable() override;
 private:
  engine::Routine Act(int delay);
};

}  // namespace game
