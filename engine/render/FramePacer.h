#pragma once

namespace engine {

// Spaces frames to a target rate. It is fed the time and says how long to wait, so the
// rule can be checked without a clock; Graphics does the waiting.
class FramePacer {
 public:
  // 0 or less: no pacing.
  void SetTargetFrameRate(int fps) { fps_ = fps; }
  int targetFrameRate() const { return fps_; }
  // Seconds to wait before presenting a frame finished at `now`.
  double WaitTime(double now) const;
  // Records that a frame was presented at `now`.
  void FramePresented(double now);

 private:
  int fps_ = 0;
  double next_ = -1.0;
};

}  // namespace engine
