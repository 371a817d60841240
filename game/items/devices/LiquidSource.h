#pragma once
#include <algorithm>

#include "engine/object/Behaviour.h"

namespace game {

// A liquid held by an object. So far only its amount, which a body part's own liquid
// loses as the part is hurt.
class LiquidSource : public engine::Behaviour {
 public:
  float fluidUnits = 0.0f;

  void RemoveUnits(float count) { fluidUnits = std::max(0.0f, fluidUnits - count); }
};

}  // namespace game
