#pragma once
#include <cstdint>
#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"

namespace game {

// A syringe's contents: every part of the body takes less damage from then on.
class AdrenalineSyringe : public engine::Behaviour {
 public:
  float damageDivider = 1.5f;
  void OnEnable() override;

};

}  // namespace game
