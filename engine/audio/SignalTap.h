#pragma once
#include <span>
#include <vector>

namespace engine {

// The most recent stereo frames of a signal, for spectrum and waveform reads.
class SignalTap {
 public:
  explicit SignalTap(int frames);
  // Adds a block of interleaved stereo frames.
  void Write(const float* stereo, int frames);
  // The latest out.size() samples of one channel, oldest first; zeros where nothing was
  // written yet. Reads past the tap's capacity are clipped to it.
  void Read(int channel, std::span<float> out) const;
  int capacity() const { return frames_; }

 private:
  std::vector<float> ring_;
  int frames_;
  int head_ = 0;  // next frame to write
};

}  // namespace engine
