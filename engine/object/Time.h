#pragma once
#include <cstdint>
#include <functional>

namespace engine {

// Game and real clocks. Game time advances by the real frame time scaled by timeScale;
// while timeScale is 0 nothing physical moves and game-time waits hold. Nothing in the
// engine reads the wall clock but through Time::realClock.
class Time {
 public:
  static float time() { return static_cast<float>(time_); }
  static double timeAsDouble() { return time_; }
  static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  static float unscaledTime() { return static_cast<float>(unscaledTime_); }
  static double unscaledTimeAsDouble() { return unscaledTime_; }
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  static float fixedDeltaTime() { return fixedDeltaTime_; }
  static void SetFixedDeltaTime(float dt);
  static float fixedTime() { return static_cast<float>(fixedTime_); }
  static float timeScale() { return timeScale_; }
  static void SetTimeScale(float scale);
  static int64_t frameCount() { return frameCount_; }
  static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
  static double realtimeAsDouble() { return realtime_; }
  static int captureFramerate() { return captureFramerate_; }
  static void SetCaptureFramerate(int rate) { captureFramerate_ = rate < 0 ? 0 : rate; }
  static float maximumDeltaTime() { return maximumDeltaTime_; }
  static void SetMaximumDeltaTime(float dt) { maximumDeltaTime_ = dt; }
  static bool inFixedTimeStep() { return inFixedStep_; }

  // The real clock in seconds; the application uses the system's steady clock, tests a
  // fake one they advance by hand.
  static void SetRealClock(std::function<double()> clock);
  static double realClock();

  static void Reset();

 private:
  friend class Runtime;
  static inline double time_ = 0, unscaledTime_ = 0, realtime_ = 0, fixedTime_ = 0;
  static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  static inline float fixedDeltaTime_ = 0.02f;
  static inline float timeScale_ = 1.0f;
  static inline float maximumDeltaTime_ = 1.0f / 3.0f;
  static inline int64_t frameCount_ = 0;
  static inline int captureFramerate_ = 0;
  static inline bool inFixedStep_ = false;
};

}  // namespace engine
