#pragma once
#include "engine/base/Rect.h"

namespace engine {

// Size of the drawable screen in pixels and its safe area (the part not covered by
// notches or system bars). Read from the current GL window; tests and headless runs
// without one may set a fixed size.
class ScreenInfo {
 public:
  static int width();
  static int height();
  static Vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
  // Whole screen unless set: a desktop window has nothing covering it.
  static Rect safeArea();
  // Ratio of drawable pixels to window points (above 1 on high-DPI displays).
  static float pointScale();

  // Where the size comes from when no override is set: the drawing module's screen
  // target, which knows better than the window when a resolution was set.
  static void SetSizeProvider(Vec2Int (*provider)());
  static void SetSizeOverride(int width, int height);
  static void ClearSizeOverride();
  static void SetSafeArea(Rect area);
  static void ClearSafeArea();

  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
};

}  // namespace engine
