/*
 * Owns the window, its GL ES context and one hold on SDL's video subsystem as a single device.
 * Create tries the requested window and falls back to an offscreen one, each attempt going through
 * CreateWith. The device is published in instance_ only once everything has worked, so a failed
 * attempt is undone by its destructor and Get() stays null.
 */
#include "engine/render/GraphicsDevice.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/GL.h"

namespace engine {

std::unique_ptr<GraphicsDevice> GraphicsDevice::instance_;
uint32_t GraphicsDevice::generation_ = 0;

namespace {

Status InitVideo(bool headless) {
  // Override, so a driver named in the environment cannot put a headless run on a display.
  if (headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return Status::Fail(std::string("cannot start the video system: ") + SDL_GetError());
  return Status::Ok();
}

// SDL reads these attributes when it creates the window and context, so they must be set before
// Window::Open.
void RequestEsContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Needs a current context. Names are compared whole, as a substring search would also match a
// longer extension name.
bool HasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (ext && std::strcmp(ext, name) == 0) return true;
  }
  return false;
}

}  // namespace

// Released in reverse order of creation: the context needs its window, and the window needs the
// video subsystem. SDL counts subsystem starts, so this gives back just the one made by InitVideo.
GraphicsDevice::~GraphicsDevice() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  window_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Status GraphicsDevice::Create(const WindowOptions& options) {
  if (instance_) return Status::Ok();
  Status made = CreateWith(options);
  // A failed headless attempt is returned as it is, since the fallback would only repeat it.
  if (made || options.headless) return made;
  // No display (or no GL on it): the game still runs, drawing offscreen.
  Log::Warning("no window could be opened (" + made.error() + "); drawing offscreen instead");
  WindowOptions offscreen = options;
  offscreen.headless = true;
  return CreateWith(offscreen);
}

Status GraphicsDevice::CreateWith(const WindowOptions& options) {
  if (Status s = InitVideo(options.headless); !s) return s;
  RequestEsContext();
  // The constructor is private, which rules out make_unique. From here on an early return releases
  // whatever the device already holds.
  std::unique_ptr<GraphicsDevice> device(new GraphicsDevice());
  Result<Window*> window = Window::Open(options);
  if (!window) return Status::Fail(window.error());  // the device's destructor balances InitVideo
  device->window_.reset(*window);
  SDL_GLContext context = SDL_GL_CreateContext(device->window_->handle());
  if (!context) {
    // The error text is copied before the device is torn down, because the SDL calls made there
    // could replace it.
    Status failed = Status::Fail(std::string("cannot create a GL ES 3.0 context: ") + SDL_GetError());
    device.reset();
    return failed;
  }
  device->context_ = context;
  // Creating the context also made it current, which the GL queries here and the swap interval
  // below depend on.
  device->ReadCapabilities();
  device->SetVSync(options.vsync && !options.headless);
  instance_ = std::move(device);
  // Counted only on success, so the first device has generation 1 and 0 means none has existed.
  ++generation_;
  Log::Info("graphics: " + instance_->renderer_);
  return Status::Ok();
}

void GraphicsDevice::Destroy() { instance_.reset(); }

void GraphicsDevice::ReadCapabilities() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString may return null, which a std::string cannot be built from.
  apiVersion_ = version ? version : "?";
  deviceName_ = name ? name : "?";
  renderer_ = apiVersion_ + " / " + deviceName_;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
  floatTargets_ = HasExtension("GL_EXT_color_buffer_float");
  // The full float extension also covers half-float targets, so either one is enough.
  halfFloatTargets_ = floatTargets_ || HasExtension("GL_EXT_color_buffer_half_float");
}

void GraphicsDevice::SetVSync(bool on) {
  // Adaptive sync first, as it avoids a stall when a frame is late.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) vsync_ = true;
  else vsync_ = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 && on;
}

}  // namespace engine
