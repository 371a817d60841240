/*
 * Counts frames and real seconds in Update and, once the interval has passed, writes their
 * quotient to the label with the mode and a prebuilt suffix. Reports rebuild the suffix only when
 * the screen size has changed, which keeps the device lookups out of the others. Listeners held
 * from OnEnable to OnDisable keep visibility and mode current. While hidden it counts nothing.
 */
#include "game/core/StatsDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/input/ScreenInfo.h"
#include "engine/io/Prefs.h"
#include "engine/object/Time.h"
#include "engine/platform/Platform.h"
#include "game/core/Settings.h"

namespace game {

void StatsDisplay::Awake() {
  graphicsMode = GraphicsQualityManager::CurrentMode();
  SetVisible(engine::Prefs::GetInt("ShowStats", 0) == 1);
  RebuildStaticSuffix(engine::ScreenInfo::width(), engine::ScreenInfo::height());
}

void StatsDisplay::OnEnable() {
  statsListener_ = Settings::OnStatsDisplayChanged.Add([this](bool value) { SetVisible(value); });
  modeListener_ = GraphicsQualityManager::OnGraphicsModeChanged.Add(
      [this](GraphicsMode mode) { HandleGraphicsModeChanged(mode); });
  // Read again here, since a mode change made while this was disabled reached no listener.
  graphicsMode = GraphicsQualityManager::CurrentMode();
}

void StatsDisplay::OnDisable() {
  Settings::OnStatsDisplayChanged.Remove(statsListener_);
  GraphicsQualityManager::OnGraphicsModeChanged.Remove(modeListener_);
  statsListener_ = modeListener_ = 0;
}

void StatsDisplay::Update() {
  if (!visible || !label) return;
  ++frames;
  elapsed += engine::Time::unscaledDeltaTime();
  // The floor keeps an interval of 0 from reporting every frame, and keeps elapsed above zero for
  // the division in Report.
  if (elapsed >= std::max(updateInterval, kMinInterval)) Report();
}

void StatsDisplay::Report() {
  // For example, 13 frames in 0.21 s are 61.9, shown as 62.
  long fps = std::lrint(frames / elapsed);  // the default rounding mode takes halves to even
  frames = 0;
  elapsed = 0.0f;
  int width = engine::ScreenInfo::width(), height = engine::ScreenInfo::height();
  if (width != cachedWidth || height != cachedHeight) RebuildStaticSuffix(width, height);
  label->text = FormatGraphicsMode(graphicsMode) + "  <color=#" + fpsColor.ToHtmlRGB() + ">" + std::to_string(fps) +
                " FPS</color>" + staticSuffix;
}

void StatsDisplay::SetVisible(bool value) {
  visible = value;
  if (!canvasGroup) return;
  canvasGroup->alpha = value ? 1.0f : 0.0f;
  // The overlay takes no input even when shown, so clicks reach what lies under it.
  canvasGroup->interactable = false;
  canvasGroup->blocksRaycasts = false;
}

void StatsDisplay::RebuildStaticSuffix(int width, int height) {
  cachedWidth = width;
  cachedHeight = height;
  staticSuffix = "  <color=#" + detailsColor.ToHtmlRGB() + ">" + std::to_string(width) + "×" + std::to_string(height) +
                 " | " + engine::Platform::DeviceInfo().graphicsDeviceVersion() + " | " + engine::Platform::DeviceInfo().graphicsDeviceName() + "</color>";
}

std::string StatsDisplay::FormatGraphicsMode(GraphicsMode mode) {
  bool performance = mode == GraphicsMode::Performance;
  return std::string("Mode: <color=#") + (performance ? "FFD34D" : "8FD694") + ">" +
         (performance ? "Performance" : "Default") + "</color>";
}

// The new mode appears with the next report, not at once.
void StatsDisplay::HandleGraphicsModeChanged(GraphicsMode mode) { graphicsMode = mode; }

}  // namespace game
