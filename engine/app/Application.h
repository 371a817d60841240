#pragma once
#include <functional>
#include <string>

#include "engine/app/CommandLine.h"
#include "engine/base/Event.h"
#include "engine/base/Result.h"
#include "engine/net/Network.h"

namespace engine {

// Starts the engine, runs the main loop and shuts down. Modules with a device (window,
// audio) subscribe to onStartup/onShutdown; per-frame work goes through Runtime hooks.
class Application {
 public:
  static int Run(const CommandLine& options, const std::function<void()>& registerContent,
                 const std::string& firstScene);

  static void Quit();
  static bool isQuitting();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static const CommandLine& options();
  static bool isHeadless();
  static NetworkReachability internetReachability();
  static std::string version();
  static void SetVersion(const std::string& v);

  // Application state changes sent to every behaviour (a platform layer or tests call
  // these when the window is hidden or loses focus).
  static void SetPaused(bool paused);
  static void SetFocused(bool focused);

  static Event<const CommandLine&>& onStartup();  // after the engine is set up, before the first scene
  static Event<>& onShutdown();                   // after OnApplicationQuit, before exit

  // Writes the last frame for --screenshot; the drawing module installs it.
  using ScreenshotWriter = std::function<Status(const std::string& path)>;
  static void SetScreenshotWriter(ScreenshotWriter writer);
};

}  // namespace engine
