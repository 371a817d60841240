/*
 * Holds the application's process-wide state and runs the program from start to exit. Run sets up
 * random numbers, paths, audio and drawing, sends the startup event, registers content and loads
 * the first scene, then steps the runtime until Quit, a signal or the frame limit ends the loop.
 * On the way out, behaviours hear of the quit and the screenshot is taken while drawing still
 * exists; only then are the modules closed and the preferences saved.
 */
#include "engine/app/Application.h"

#include <chrono>
#include <csignal>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/net/Http.h"
#include "engine/net/Network.h"
#include "engine/platform/OpenedFiles.h"
#include "engine/platform/Platform.h"
#include "engine/object/MainThread.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {
struct AppState {
  CommandLine options;
  bool quitting = false;
  int targetFrameRate = 60;
  // The program's version, set by the program at start-up (the engine's own is kEngineVersion).
  std::string version;
  bool paused = false;
  bool focused = true;
  Event<const CommandLine&> startup;
  Event<> shutdown;
  Application::ScreenshotWriter screenshot;
};
AppState& App() {
  static AppState s;
  return s;
}
// A type that a signal handler may write. The main loop polls it once a frame, so SIGINT and
// SIGTERM lead to the normal shutdown instead of ending the process at once.
volatile std::sig_atomic_t gSignalled = 0;
void OnSignal(int) { gSignalled = 1; }
}  // namespace

void Application::Quit() { App().quitting = true; }
bool Application::isQuitting() { return App().quitting; }
int Application::targetFrameRate() { return App().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { App().targetFrameRate = fps; }
const CommandLine& Application::options() { return App().options; }
bool Application::isHeadless() { return App().options.headless; }
NetworkReachability Application::internetReachability() { return Network::internetReachability(); }
std::string Application::version() { return App().version; }
void Application::SetVersion(const std::string& v) { App().version = v; }
Event<const CommandLine&>& Application::onStartup() { return App().startup; }
Event<>& Application::onShutdown() { return App().shutdown; }

void Application::SetScreenshotWriter(ScreenshotWriter writer) { App().screenshot = std::move(writer); }

void Application::SetPaused(bool paused) {
  // Repeated reports of the same state are dropped, so behaviours hear only changes.
  if (App().paused == paused) return;
  App().paused = paused;
  Runtime::Get().BroadcastApplicationPause(paused);
}

void Application::SetFocused(bool focused) {
  if (App().focused == focused) return;
  App().focused = focused;
  Runtime::Get().BroadcastApplicationFocus(focused);
}

int Application::Run(const CommandLine& options, const std::function<void()>& registerContent,
                     const std::string& firstScene) {
  auto& app = App();
  app.options = options;
  // Clears a Quit requested before Run. One made during startup, content registration or the first
  // scene's load still counts and ends the loop before its first frame.
  app.quitting = false;
  MainThread::SetCurrentAsMain();
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  if (options.seed) Random::InitState(*options.seed);
  else Random::InitState(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

  if (!options.dataDir.empty()) Paths::SetPersistentDataPath(options.dataDir);
  AudioEngine::Start(options.headless);
  WindowOptions window;
  window.headless = options.headless;
  // Failing to open drawing is not fatal: the game goes on without it, and no screenshot writer is
  // installed here.
  if (Status s = Graphics::Init(window); !s) {
    Log::Error("Drawing is not available: " + s.error());
  } else {
    Graphics::AttachToFrameLoop();
    if (auto* device = GraphicsDevice::Get()) {
      Platform::DeviceInfo().SetGraphicsDevice(device->deviceName(), 0);
      Platform::DeviceInfo().SetGraphicsDeviceVersion(device->apiVersion());
    }
    SetScreenshotWriter([](const std::string& path) { return Graphics::Screenshot(path); });
  }
  app.startup(options);
  if (registerContent) registerContent();
  // Files named on the command line are opened with the game, like files handed over by
  // the system; whoever subscribes (the file intake) takes them when it is ready.
  for (const auto& file : options.files) OpenedFiles::Push(file);
  std::string scene = options.scene.empty() ? firstScene : options.scene;
  if (!SceneManager::LoadScene(scene)) {
    Log::Error("The first scene \"" + scene + "\" could not be loaded");
    // Falls back only when the build list has entries and its first scene is not the one that just
    // failed. The loop starts even if this load fails too.
    if (SceneManager::sceneCountInBuildSettings() > 0 && scene != SceneManager::NameOfIndex(0)) {
      Log::Warning("Starting in \"" + SceneManager::NameOfIndex(0) + "\" instead");
      SceneManager::LoadScene(0);
    }
  }

  const double fixedFrame = 1.0 / 60.0;
  double last = Time::realClock();
  while (!app.quitting && !gSignalled) {
    // Tested before the step, so --frames 0 loads the scene and quits without running a frame; the
    // default of -1 sets no limit.
    if (options.frames >= 0 && Time::frameCount() >= options.frames) break;
    double now = Time::realClock();
    double dt = options.fixedTime ? fixedFrame : now - last;
    // Taken at the start of the frame, so the time spent in the step and the sleep counts toward
    // the next dt.
    last = now;
    Runtime::Get().StepFrame(dt);
    // Pace a windowed run to the target frame rate; headless and fixed-time runs go as
    // fast as they can.
    if (!options.headless && !options.fixedTime && app.targetFrameRate > 0) {
      // At 60 frames per second the budget is about 16.7 ms from the frame's start: 5 ms of work
      // leaves about 11.7 ms to sleep, and a frame that overruns does not sleep.
      double frameEnd = now + 1.0 / app.targetFrameRate;
      double left = frameEnd - Time::realClock();
      if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
  }

  Runtime::Get().BroadcastApplicationQuit();
  if (!options.screenshot.empty()) {
    if (!app.screenshot) {
      Log::Warning("--screenshot: drawing is not available in this build, no screenshot written");
    } else if (Status s = app.screenshot(options.screenshot); !s) {
      Log::Error("Screenshot not written: " + s.error());
    } else {
      Log::Info("Screenshot written to " + options.screenshot);
    }
  }
  app.shutdown();
  Http::Shutdown();
  Graphics::Shutdown();
  AudioEngine::Stop();
  // Comes after the quit broadcast and the shutdown event, so preferences changed by their
  // handlers are written too.
  if (Status s = Prefs::Save(); !s) Log::Error("Preferences not saved: " + s.error());
  Log::Info("Quit after " + std::to_string(Time::frameCount()) + " frames, " + std::to_string(Time::time()) +
            " s of game time");
  return 0;
}

}  // namespace engine
