#pragma once
#include "engine/base/Event.h"

namespace game {

// The player's options as flags the rest of the game reads. So far the one the move tool
// needs and the announcement of the stats option, which the stats overlay follows.
class Settings {
 public:
  // Two-finger rotation follows the absolute angle of the finger line instead of turning
  // the object by as much as the line has turned.
  static inline bool isOldRotation = false;
  // Wounds are painted and blood decals placed.
  static inline bool isGoreEnabled = false;
  // Clothes can be torn.
  static inline bool isClothingDamage = false;

  // Raised with the new value whenever the stats option changes.
  static inline engine::Event<bool> OnStatsDisplayChanged;

  // With gore on, breaking objects that can fracture split into pieces.
  static inline bool isExperimentalGore = false;
};

}  // namespace game
