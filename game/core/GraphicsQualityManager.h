#pragma once
#include <cstdint>
#include <memory>

#include "engine/base/Event.h"
#include "engine/render/Texture2D.h"

namespace game {

// The graphics mode: Default, or Performance for weak devices ("potato" in flags and
// keys). The first run detects a weak device and chooses for the player; later runs read
// the stored choice. Applying a mode sets the quality level, the POTATO_MODE shader
// keyword, the 2D lights' switches, the main camera's post-processing and the frame-rate
// target. Photo mode may override the mode for a while without storing or announcing it.
class GraphicsQualityManager {
 public:
  enum class GraphicsMode : int32_t { Default = 0, Performance = 1 };

  static constexpr const char* kGraphicsModeKey = "GraphicsMode";
  static constexpr const char* kGraphicsModeVersionKey = "GraphicsModeVersion";
  static constexpr const char* kPotatoModeKey = "PotatoMode";
  static constexpr const char* kPotatoModeResolvedKey = "PotatoModeResolved";
  static constexpr const char* kPostProcessingKey = "PostProcessing";
  static constexpr int kGraphicsModeVersion = 1;
  static constexpr const char* kPotatoKeyword = "POTATO_MODE";
  static constexpr const char* kFallbackName = "Potato Sorting Layer Fallback";

  // Raised by every apply with the applied mode.
  static inline engine::Event<bool> OnQualityChanged;
  // Raised when the player's mode changes.
  static inline engine::Event<GraphicsMode> OnGraphicsModeChanged;
  static int CameraSortingLayerTextureId();
  // The applied mode is Performance.
  static inline bool isPotato = false;
  static inline bool initialised = false;
  static inline bool postProcessingEnabled = true;
  static inline std::shared_ptr<engine::Texture2D> sortingLayerFallback;
  static inline bool modeOverridden = false;
  static inline bool potatoBeforeOverride = false;

  static bool IsPotato() { return isPotato; }
  static GraphicsMode CurrentMode() { return isPotato ? GraphicsMode::Performance : GraphicsMode::Default; }
  static bool IsModeOverridden() { return modeOverridden; }
  static int TargetFrameRate() { return 121; }

  // The load-time hook, once per start.
  static void Initialise();
  // The player's choice: stored and announced; during an override it waits for the
  // override to end.
  static void SetGraphicsMode(GraphicsMode mode);
  static void SetPotato(bool potato) { SetGraphicsMode(potato ? GraphicsMode::Performance : GraphicsMode::Default); }
  // A mode for a while (photo mode renders at full quality); overrides nest, keeping
  // the player's mode from the first.
  static void SetModeOverride(GraphicsMode mode);
  static void ClearModeOverride();
  // The player's post-processing wish, as the options filter it.
  static void SetPostProcessing(bool enabled);

  static void ApplyPostProcessingToMainCamera();
  // Shaders reading the camera's sorting-layer texture read transparency wherever the
  // renderer in use makes none.
  static void BindCameraSortingLayerFallback();
  static bool IsLowEndDevice();
  static GraphicsMode ReadPersistedGraphicsMode();
  static GraphicsMode ResolveInitialGraphicsMode(bool isLowEndDevice);
  static bool ResolveInitialPotatoMode(bool isLowEndDevice);
  static void PersistGraphicsMode(GraphicsMode mode);
  static void Apply(bool potato, bool persist, bool notifyMode);

  // Back to a fresh start, for tests.
  static void ResetForTests();
};

}  // namespace game
