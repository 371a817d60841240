#pragma once
#include <string>

#include "engine/base/Result.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Brellow";
  int width = 1280;
  int height = 720;
  // Draw through SDL's offscreen driver (EGL), with no display needed.
  bool headless = false;
  bool vsync = true;
  bool resizable = true;
  bool highDpi = true;
  bool fullscreen = false;
};

// The SDL window that owns the drawable surface. Sizes are in screen units except
// drawable sizes, which are in pixels (they differ on high-DPI displays).
class Window {
 public:
  ~Window();
  static Result<Window*> Open(const WindowOptions& options);

  SDL_Window* handle() const { return handle_; }
  void SetTitle(const std::string& title);
  std::string title() const;
  void SetSize(int width, int height);
  int width() const;
  int height() const;
  int drawableWidth() const;
  int drawableHeight() const;
  float dpiScale() const;
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool headless() const { return headless_; }

 private:
  Window() = default;
  SDL_Window* handle_ = nullptr;
  bool fullscreen_ = false;
  bool headless_ = false;
};

}  // namespace engine
