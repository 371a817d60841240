/*
 * Runs the engine for a test on a clock held in now_, which moves only through the stepping
 * methods. The constructor resets shared engine state and points it at this object's clock and
 * folder; the destructor resets again and removes both. StepFrames and StepSeconds are loops over
 * StepFrame.
 */
#include "engine/testing/TestEngine.h"

#include <atomic>
#include <unistd.h>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenInfo.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/object/Layers.h"
#include "engine/object/MainThread.h"
#include "engine/object/Runtime.h"
#include "engine/object/Templates.h"
#include "engine/physics/Physics2D.h"
#include "engine/object/Time.h"

namespace engine {

namespace {
std::filesystem::path FreshFolder() {
  static std::atomic<int> counter{0};
  // The process id keeps test processes running side by side apart, the counter the engines within
  // one.
  auto dir = std::filesystem::temp_directory_path() /
             ("brellow-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}
}  // namespace

TestEngine::TestEngine(uint32_t seed) : dataFolder_(FreshFolder()) {
  Runtime::Get().Reset();
  AudioEngine::Reset();
  Physics2D::ResetSettings();
  Input::Reset();
  ScreenInfo::ClearSizeOverride();
  Templates::ResetForTests();
  Layers::ResetNames();
  MainThread::SetCurrentAsMain();
  // The lambda holds this, so the destructor has to replace it before the object goes.
  Time::SetRealClock([this] { return now_; });
  Random::InitState(seed);
  Paths::SetPersistentDataPath(dataFolder_ / "data");
  Paths::SetTemporaryCachePath(dataFolder_ / "cache");
  Prefs::Reload();
}

TestEngine::~TestEngine() {
  Runtime::Get().Reset();
  AudioEngine::Reset();
  Templates::ResetForTests();
  MainThread::Drain();
  Time::SetRealClock(nullptr);
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dataFolder_, ec);
}

void TestEngine::StepFrame(double realDelta) {
  StepFrameUnmixed(realDelta);
  // No device runs in tests: sounds move on with the fake clock instead.
  AudioEngine::AdvanceOffline(realDelta);
}

void TestEngine::StepFrameUnmixed(double realDelta) {
  now_ += realDelta;
  Runtime::Get().StepFrame(realDelta);
}

void TestEngine::StepFrames(int count, double realDelta) {
  for (int i = 0; i < count; ++i) StepFrame(realDelta);
}

void TestEngine::StepSeconds(double seconds, double realDelta) {
  // The slack absorbs rounding: 60 steps of 1/60 may sum to just under 1 second, which would cost
  // a 61st frame.
  double end = now_ + seconds - 1e-9;
  while (now_ < end) StepFrame(realDelta);
}

}  // namespace engine
