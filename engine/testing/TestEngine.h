#pragma once
#include <cstdint>
#include <filesystem>

namespace engine {

// A clean engine for one test: every object and scene state reset, a fake real clock
// that only moves when the test steps frames, a fixed random seed and a fresh temporary
// data folder.
class TestEngine {
 public:
  explicit TestEngine(uint32_t seed = 12345);
  ~TestEngine();
  TestEngine(const TestEngine&) = delete;
  TestEngine& operator=(const TestEngine&) = delete;

  static constexpr double kFrame = 1.0 / 60.0;
  void StepFrame(double realDelta = kFrame);
  // The frame alone, as the game's main thread runs it: the sound its time played is left
  // for the caller to mix (AudioEngine::AdvanceOffline), as the game's audio device mixes
  // on a thread of its own. A benchmark times the two apart.
  void StepFrameUnmixed(double realDelta = kFrame);
  void StepFrames(int count, double realDelta = kFrame);
  // Steps whole frames until at least `seconds` of real time have passed.
  void StepSeconds(double seconds, double realDelta = kFrame);

  double now() const { return now_; }
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

 private:
  double now_ = 1000.0;
  std::filesystem::path dataFolder_;
};

}  // namespace engine
