/*
 * Checks changes to the clock settings, restores the defaults, and supplies the replaceable real
 * clock. A rejected value leaves the old one in place.
 */
#include "engine/object/Time.h"

#include <chrono>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
std::function<double()>& Clock() {
  static std::function<double()> clock = SteadySeconds;
  return clock;
}
}  // namespace

void Time::SetFixedDeltaTime(float dt) {
  // The negated comparison also catches NaN, which fails every comparison; infinity needs the
  // second test.
  if (!(dt > 0.0001f) || !std::isfinite(dt)) {
    Log::Warning("fixedDeltaTime must be a positive number; keeping " + std::to_string(fixedDeltaTime_));
    return;
  }
  fixedDeltaTime_ = dt;
}

void Time::SetTimeScale(float scale) {
  if (!(scale >= 0.0f) || !std::isfinite(scale)) {
    Log::Warning("Time scale must be a non-negative number");
    return;
  }
  timeScale_ = scale;
}

// An empty function brings back the steady clock.
void Time::SetRealClock(std::function<double()> clock) { Clock() = clock ? std::move(clock) : SteadySeconds; }
double Time::realClock() { return Clock()(); }

// The real clock is not part of this: one set by SetRealClock stays in use.
void Time::Reset() {
  time_ = unscaledTime_ = realtime_ = fixedTime_ = 0;
  deltaTime_ = unscaledDeltaTime_ = 0;
  fixedDeltaTime_ = 0.02f;
  timeScale_ = 1.0f;
  maximumDeltaTime_ = 1.0f / 3.0f;
  frameCount_ = 0;
  captureFramerate_ = 0;
  inFixedStep_ = false;
}

}  // namespace engine
