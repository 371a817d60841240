#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// The in-game pause and slow motion. So far only the pause flag that other services read.
class TimeManager : public engine::Behaviour {
 public:
  // True while the player has stopped time.
  static inline bool isPaused = false;
};

}  // namespace game
