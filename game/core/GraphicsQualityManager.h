#pragma once
#include <cstdint>

#include "engine/base/Event.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"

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

  // The player's choice: stored and announced; during an override it waits for the
  // override to end.
  static void SetGraphicsMode(GraphicsMode mode);
  // Switches the main camera's post-processing.
  static void SetPostProcessing(bool enabled);

 private:
  static inline bool modeOverridden_ = false;
  static inline bool playerWasPotato_ = false;
};

inline void GraphicsQualityManager::SetGraphicsMode(GraphicsMode mode) {
  bool potato = mode == GraphicsMode::Performance;
  if (modeOverridden_) playerWasPotato_ = potato;
  else isPotato = potato;
  engine::Prefs::SetInt("GraphicsMode", static_cast<int>(mode));
  OnGraphicsModeChanged.Invoke(mode);
}

inline void GraphicsQualityManager::SetPostProcessing(bool enabled) {
  if (engine::Camera* camera = engine::Camera::main()) camera->postProcessing = enabled;
}

}  // namespace game
