#pragma once

namespace game {

// The liquid a body part holds, which loses what the part loses in health. Liquids sit above
// living (items/devices); LiquidSource implements this and content hands it to the part's
// LivingBehaviour.
class ILiquidUnits {
 public:
  virtual ~ILiquidUnits() = default;
  // Never below 0.
  virtual void RemoveUnits(float count) = 0;
};

}  // namespace game
