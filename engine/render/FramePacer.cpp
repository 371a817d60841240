#include "engine/render/FramePacer.h"

namespace engine {

double FramePacer::WaitTime(double now) const {
  if (fps_ <= 0 || next_ < 0.0 || now >= next_) return 0.0;
  return next_ - now;
}

void FramePacer::FramePresented(double now) {
  if (fps_ <= 0) return;
  double period = 1.0 / fps_;
  // Frames are spaced from the previous deadline so small delays average out; after a
  // long stall (more than a frame late) the schedule restarts instead of racing to catch up.
  next_ = (next_ < 0.0 || now - next_ > period) ? now + period : next_ + period;
}

}  // namespace engine
