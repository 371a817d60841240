/*
 * Keeps the newest stereo frames in a ring, where Write replaces the oldest frame and Read copies
 * the stretch that ends just before head_.
 */
#include "engine/audio/SignalTap.h"

#include <algorithm>

namespace engine {

SignalTap::SignalTap(int frames) : ring_(static_cast<size_t>(frames) * 2, 0.0f), frames_(frames) {}

void SignalTap::Write(const float* stereo, int frames) {
  for (int i = 0; i < frames; ++i) {
    ring_[2 * head_] = stereo[2 * i];
    ring_[2 * head_ + 1] = stereo[2 * i + 1];
    head_ = head_ + 1 == frames_ ? 0 : head_ + 1;
  }
}

void SignalTap::Read(int channel, std::span<float> out) const {
  int c = std::clamp(channel, 0, 1);
  int n = static_cast<int>(std::min<size_t>(out.size(), frames_));
  std::fill(out.begin(), out.end(), 0.0f);
  // Adding frames_ avoids a negative remainder: with frames_ 8, head_ 2 and n 4, start is 6 and
  // frames 6, 7, 0, 1 are read.
  int start = (head_ - n + frames_) % frames_;
  for (int i = 0; i < n; ++i) out[i] = ring_[2 * ((start + i) % frames_) + c];
}

}  // namespace engine
