#pragma once

namespace game {

// The player's options as flags the rest of the game reads. So far only the one the
// move tool needs.
class Settings {
 public:
  // Two-finger rotation follows the absolute angle of the finger line instead of turning
  // the object by as much as the line has turned.
  static inline bool isOldRotation = false;
};

}  // namespace game
