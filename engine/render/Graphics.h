#pragma once
#include <memory>
#include <string>

#include "engine/base/Result.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Window.h"

namespace engine {

class RenderTexture;
class Texture2D;

// The drawing side of the frame loop. Cameras draw into an offscreen screen target, so
// the last frame can always be read back; Present copies it to the window and swaps.
class Graphics {
 public:
  static Status Init(const WindowOptions& options);
  static bool initialized();
  static void Shutdown();

  // Follows window size changes, finishes read-backs whose data arrived, clears the frame.
  static void BeginFrame();
  // Draws every enabled camera in depth order; one with a target texture draws into it.
  static void RenderAllCameras();
  static void Present();
  static void EndFrame() { Present(); }
  // BeginFrame, RenderAllCameras and Present in one.
  static void DrawFrame();
  // Draws a frame at the frame loop's drawing step from now on (until Shutdown or Detach).
  static void AttachToFrameLoop();
  static void DetachFromFrameLoop();

  // The last frame as a texture, and written as PNG.
  static Result<std::shared_ptr<Texture2D>> CaptureScreen();
  static Status Screenshot(const std::string& path);

  static int screenWidth();
  static int screenHeight();
  static void SetFullscreen(bool fullscreen);
  static bool fullscreen();
  static void SetResolution(int width, int height);
  static void SetTargetFrameRate(int fps);
  static int targetFrameRate();
  static void SetVSync(bool on);
  // What the last presented frame cost.
  static const FrameStats& lastFrameStats();
};

}  // namespace engine
