#pragma once

namespace game {

// A countdown set from a ParameterBehaviour's number, told whenever the number changes.
// Timed bombs sit above core (items/weapons); BombBehaviour implements this and content hands
// the bomb to the parameter's `bombBehaviour`.
class IParameterTimer {
 public:
  virtual ~IParameterTimer() = default;
  virtual void UpdateTimerValue() = 0;
};

}  // namespace game
