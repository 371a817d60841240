#pragma once

namespace game {

class Interactable;
class PhysicalBehaviour;

// Carries signals along the signal cables that start at an object to the activation
// points at their other ends.
class SignalAPI {
 public:
  // Seconds of game time between the two passes of a pulse.
  static constexpr float kRepeatSeconds = 0.1f;

  static void CreateSignal(PhysicalBehaviour* source, bool oneTime, bool isRepetitive);
  // An item with repeat mode has it switched; any other is activated once unless the
  // signal is the second pass of a pulse. Either way the wire flag flips.
  static void CreateDirectlySignal(Interactable* interactable, bool isRepetitive);
};

}  // namespace game
