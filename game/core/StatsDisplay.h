#pragma once
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/GraphicsQualityManager.h"

namespace game {

// A small overlay with the frame rate, the graphics mode, the screen size and the
// graphics device, shown while the "ShowStats" option is on. It counts real time, so it
// goes on reporting while the game is paused.
class StatsDisplay : public engine::Behaviour {
 public:
  using GraphicsMode = GraphicsQualityManager::GraphicsMode;

  // Reports come no faster than this, whatever updateInterval says.
  static constexpr float kMinInterval = 0.05f;

  engine::Ref<engine::Text> label;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  float updateInterval = 0.2f;
  engine::Color fpsColor{0.35f, 1.0f, 0.45f, 1.0f};
  engine::Color detailsColor{0.72f, 0.78f, 0.84f, 1.0f};
  float elapsed = 0.0f;
  int frames = 0;
  int cachedWidth = 0;
  int cachedHeight = 0;
  std::string staticSuffix;
  bool visible = false;
  GraphicsMode graphicsMode = GraphicsMode::Default;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void SetVisible(bool value);
  void RebuildStaticSuffix(int width, int height);
  static std::string FormatGraphicsMode(GraphicsMode mode);
  void HandleGraphicsModeChanged(GraphicsMode mode);

 private:
  void Report();

  engine::ListenerId statsListener_ = 0;
  engine::ListenerId modeListener_ = 0;
};

}  // namespace game
