#pragma once
#include <algorithm>

#include "engine/object/Behaviour.h"
#include "game/living/ILiquidUnits.h"

namespace game {

// A liquid held by an object. So far only its amount, which a body part's own liquid
// loses as the part is hurt.
class LiquidSource : public engine::Behaviour, public ILiquidUnits {
 public:
  float fluidUnits = 0.0f;

  void RemoveUnits(float count) override { fluidUnits = std::max(0.0f, fluidUnits - count); }
};

}  // namespace game
