/*
 * Runs a frame from clearing to the window swap, around one State that lives for the whole
 * process. BeginFrame resets the statistics, follows the window size and clears the offscreen
 * screen target; cameras then draw, and Present copies that target to the window, swaps and paces.
 * Init has to succeed before anything is drawn; until then the frame calls return without effect.
 * Sizes and the target frame rate live in State, so they can be read or set without a device.
 */
#include "engine/render/Graphics.h"

#include <SDL2/SDL.h>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "engine/render/AsyncReadback.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePacer.h"
#include "engine/render/GL.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
struct State {
  std::unique_ptr<RenderTexture> screen;
  FramePacer pacer;
  FrameStats lastStats;
  // The size cameras see before a window exists, so their maths works without one.
  int width = 1280;
  int height = 720;
  // 0 means not attached to the frame loop.
  ListenerId frameHook = 0;
};
State& S() {
  static State s;
  return s;
}

double Now() { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }

// Needs a live device, so callers check for one first. A drawable size of 0 is raised to 1 to keep
// the target's dimensions valid. The target is made on the first call and resized in place later,
// so the pointer given to SetScreenTarget stays good until Shutdown.
void FollowWindowSize() {
  State& s = S();
  Window& w = GraphicsDevice::Get()->window();
  s.width = std::max(1, w.drawableWidth());
  s.height = std::max(1, w.drawableHeight());
  if (!s.screen) {
    s.screen = std::make_unique<RenderTexture>(s.width, s.height, 24);
    s.screen->name = "Screen";
    RenderTexture::SetScreenTarget(s.screen.get());
  }
  s.screen->SetSize(s.width, s.height);
}

// A plain copy when the sizes match, which a driver does as a memory copy where a shader
// pass would fill every pixel; a stretch (a resize not yet followed) goes through the shader.
void CopyToWindow(RenderTexture& screen, Window& window) {
  int w = window.drawableWidth(), h = window.drawableHeight();
  if (screen.width() != w || screen.height() != h) {
    RenderPipeline::Blit(screen, nullptr);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Scissoring also limits glBlitFramebuffer, so a rectangle left by an earlier pass would cut the
  // copy short.
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
}  // namespace

Status Graphics::Init(const WindowOptions& options) {
  if (Status st = GraphicsDevice::Create(options); !st) return st;
  FollowWindowSize();
  return Status::Ok();
}

bool Graphics::initialized() { return GraphicsDevice::Get() != nullptr; }

// The order matters: the hook goes first so no frame starts halfway through, the screen pointer is
// cleared before its target is freed, and the target and pool are released while the GL context
// still exists.
void Graphics::Shutdown() {
  DetachFromFrameLoop();
  RenderTexture::SetScreenTarget(nullptr);
  S().screen.reset();
  RenderTexture::ClearPool();
  GraphicsDevice::Destroy();
}

void Graphics::BeginFrame() {
  GraphicsDevice* d = GraphicsDevice::Get();
  if (!d) return;
  d->stats = {};
  // Game time for shaders that animate: (t / 20, t, 2t, 3t); it stands still while paused.
  float t = Time::time();
  // At t = 40 this is (2, 40, 80, 120).
  Shader::SetGlobalVector("_Time", {t / 20.0f, t, 2.0f * t, 3.0f * t});
  AsyncReadback::Update();
  // Must come before the clear, so that the target is cleared at the size this frame will use.
  FollowWindowSize();
  // With no camera drawing, the frame is black rather than last frame's leftovers.
  if (S().screen->BindAsTarget()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

void Graphics::RenderAllCameras() {
  if (!GraphicsDevice::Get()) return;
  for (Camera* c : Camera::allCameras()) c->Render();
}

void Graphics::Present() {
  GraphicsDevice* d = GraphicsDevice::Get();
  if (!d) return;
  State& s = S();
  if (s.screen && s.screen->IsCreated()) CopyToWindow(*s.screen, d->window());
  SDL_GL_SwapWindow(d->window().handle());
  RenderTexture::EndFramePool();
  // Taken after the copy to the window and before the next BeginFrame zeroes the counters.
  s.lastStats = d->stats;
  // Headless runs go as fast as they can; a window waits for its frame slot.
  if (!d->window().headless()) {
    double wait = s.pacer.WaitTime(Now());
    // Truncated to whole milliseconds: a wait of 0.0127 s sleeps 12 ms. The lost fraction does not
    // build up, since the pacer sets the next deadline from the previous one rather than from the
    // wake-up time.
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    // The clock is read again because the delay has moved it on.
    s.pacer.FramePresented(Now());
  }
}

void Graphics::DrawFrame() {
  BeginFrame();
  RenderAllCameras();
  Present();
}

void Graphics::AttachToFrameLoop() {
  // The check keeps a second call from adding another hook, which would draw each frame twice.
  if (S().frameHook == 0) S().frameHook = Runtime::Get().onRender.Add([] { DrawFrame(); });
}

void Graphics::DetachFromFrameLoop() {
  if (S().frameHook != 0) Runtime::Get().onRender.Remove(S().frameHook);
  S().frameHook = 0;
}

// Reads the offscreen target rather than the window, so it also works headless and after the swap.
// Fails before Init and after Shutdown, when there is no target.
Result<std::shared_ptr<Texture2D>> Graphics::CaptureScreen() {
  using R = Result<std::shared_ptr<Texture2D>>;
  RenderTexture* screen = S().screen.get();
  if (!GraphicsDevice::Get() || !screen) return R::Fail("no screen to capture");
  auto tex = Texture2D::Create(screen->width(), screen->height());
  if (!tex) return tex;
  if (Status st = (*tex)->ReadPixels(screen, {0, 0, screen->width(), screen->height()}, 0, 0); !st)
    return R::Fail(st.error());
  (*tex)->name = "Screenshot";
  return tex;
}

Status Graphics::Screenshot(const std::string& path) {
  auto shot = CaptureScreen();
  if (!shot) return Status::Fail(shot.error());
  auto png = (*shot)->EncodeToPNG();
  if (!png) return Status::Fail("screenshot: " + png.error());
  if (Status st = Files::WriteAtomic(path, *png); !st) return Status::Fail("screenshot: " + st.error());
  return Status::Ok();
}

// Holds 1280 by 720 until a device exists, and keeps the last followed size after Shutdown.
int Graphics::screenWidth() { return S().width; }
int Graphics::screenHeight() { return S().height; }

void Graphics::SetFullscreen(bool on) {
  if (GraphicsDevice* d = GraphicsDevice::Get()) d->window().SetFullscreen(on);
}

bool Graphics::fullscreen() {
  GraphicsDevice* d = GraphicsDevice::Get();
  return d && d->window().fullscreen();
}

void Graphics::SetResolution(int width, int height) {
  if (GraphicsDevice* d = GraphicsDevice::Get()) {
    d->window().SetSize(width, height);
    // Followed at once, so screenWidth and screenHeight are up to date before the next BeginFrame.
    FollowWindowSize();
  }
}

void Graphics::SetTargetFrameRate(int fps) { S().pacer.SetTargetFrameRate(fps); }
int Graphics::targetFrameRate() { return S().pacer.targetFrameRate(); }

void Graphics::SetVSync(bool on) {
  if (GraphicsDevice* d = GraphicsDevice::Get()) d->SetVSync(on);
}

const FrameStats& Graphics::lastFrameStats() { return S().lastStats; }

}  // namespace engine
