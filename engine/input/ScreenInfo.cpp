/*
 * Answers how large the drawable screen is, trying the override, the provider, the current GL
 * window and the default size in that order. The settings live in one shared state and are read
 * afresh on each call, so a change takes effect at once.
 */
#include "engine/input/ScreenInfo.h"

#include <SDL2/SDL.h>

#include <optional>

namespace engine {

namespace {
struct ScreenState {
  std::optional<Vec2Int> size;
  std::optional<Rect> safeArea;
  Vec2Int (*provider)() = nullptr;
};
ScreenState& State() {
  static ScreenState s;
  return s;
}

// Asks SDL for a window only after its video part is initialised; headless runs get null.
SDL_Window* CurrentWindow() { return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr; }

Vec2Int DrawableSize() {
  if (State().size) return *State().size;
  if (State().provider) {
    Vec2Int p = State().provider();
    // A provider without a usable size yet falls through to the window.
    if (p.x > 0 && p.y > 0) return p;
  }
  if (SDL_Window* w = CurrentWindow()) {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    if (dw > 0 && dh > 0) return {dw, dh};
  }
  return {ScreenInfo::kDefaultWidth, ScreenInfo::kDefaultHeight};
}
}  // namespace

int ScreenInfo::width() { return DrawableSize().x; }
int ScreenInfo::height() { return DrawableSize().y; }

Rect ScreenInfo::safeArea() {
  if (State().safeArea) return *State().safeArea;
  return {0, 0, static_cast<float>(width()), static_cast<float>(height())};
}

float ScreenInfo::pointScale() {
  // A size override is unrelated to the window, so points and pixels count as equal; otherwise
  // 1600 drawable pixels over 800 points give 2.
  SDL_Window* w = State().size ? nullptr : CurrentWindow();
  if (!w) return 1.0f;
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  return ww > 0 && dw > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
}

void ScreenInfo::SetSizeProvider(Vec2Int (*provider)()) { State().provider = provider; }
// Sides below 1 are raised to 1, so the size stays positive.
void ScreenInfo::SetSizeOverride(int w, int h) { State().size = Vec2Int{w < 1 ? 1 : w, h < 1 ? 1 : h}; }
void ScreenInfo::ClearSizeOverride() { State().size.reset(); }
void ScreenInfo::SetSafeArea(Rect area) { State().safeArea = area; }
void ScreenInfo::ClearSafeArea() { State().safeArea.reset(); }

}  // namespace engine
