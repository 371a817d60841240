#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {

namespace {
// Sizes past this are a mistake in the options, not a window anyone can show.
constexpr int kMaxWindowSide = 16384;

// A window larger than the desktop would open with its edges off screen and the game's
// layout made for a size nobody sees: it shrinks to the display's usable area (without
// the task bars) and is centred in it.
void FitToDesktop(int& w, int& h, int& x, int& y) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  w = std::min(w, usable.w);
  h = std::min(h, usable.h);
  x = usable.x + (usable.w - w) / 2;
  y = usable.y + (usable.h - h) / 2;
}
}  // namespace

Window::~Window() {
  if (handle_) SDL_DestroyWindow(handle_);
}

Result<Window*> Window::Open(const WindowOptions& options) {
  int w = std::clamp(options.width, 1, kMaxWindowSide);
  int h = std::clamp(options.height, 1, kMaxWindowSide);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (!options.headless && !options.fullscreen) FitToDesktop(w, h, x, y);
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.headless) flags |= SDL_WINDOW_HIDDEN;
  else if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* handle =
      SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
  if (!handle) return Result<Window*>::Fail(std::string("cannot open a window: ") + SDL_GetError());
  auto* window = new Window();
  window->handle_ = handle;
  window->headless_ = options.headless;
  window->fullscreen_ = options.fullscreen && !options.headless;
  return window;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(handle_, title.c_str()); }
std::string Window::title() const { return SDL_GetWindowTitle(handle_); }

void Window::SetSize(int width, int height) {
  SDL_SetWindowSize(handle_, std::clamp(width, 1, kMaxWindowSide), std::clamp(height, 1, kMaxWindowSide));
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(handle_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(handle_, &w, &h);
  return h;
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(handle_, &w, &h);
  return w > 0 ? w : width();
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(handle_, &w, &h);
  return h > 0 ? h : height();
}

float Window::dpiScale() const {
  int w = width();
  return w > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(w) : 1.0f;
}

void Window::SetFullscreen(bool fullscreen) {
  // The offscreen driver has no desktop to fill; the flag is kept so callers see it.
  if (!headless_ && SDL_SetWindowFullscreen(handle_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  fullscreen_ = fullscreen;
}

}  // namespace engine
