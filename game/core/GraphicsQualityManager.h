#pragma once
#include <cstdint>

#include "engine/base/Event.h"

namespace game {

// The graphics mode of the game. So far the mode itself and its change event; choosing,
// storing and applying a mode come with the quality options.
class GraphicsQualityManager {
 public:
  enum class GraphicsMode : int32_t { Default = 0, Performance = 1 };

  // Raised when the player's mode changes.
  static inline engine::Event<GraphicsMode> OnGraphicsModeChanged;
  // The applied mode is Performance.
  static inline bool isPotato = false;

  static bool IsPotato() { return isPotato; }
  static GraphicsMode CurrentMode() { return isPotato ? GraphicsMode::Performance : GraphicsMode::Default; }

  // Applies a mode for a while without storing or announcing it (photo mode renders at
  // full quality); clearing brings back the mode that was in force before.
  static void SetModeOverride(GraphicsMode mode) {
    if (!modeOverridden_) playerWasPotato_ = isPotato;
    modeOverridden_ = true;
    isPotato = mode == GraphicsMode::Performance;
  }
  static void ClearModeOverride() {
    if (!modeOverridden_) return;
    modeOverridden_ = false;
    isPotato = playerWasPotato_;
  }
  static bool IsModeOverridden() { return modeOverridden_; }

 private:
  static inline bool modeOverridden_ = false;
  static inline bool playerWasPotato_ = false;
};

}  // namespace game
