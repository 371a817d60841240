/*
 * Builds mono clips from computed samples and picks single channels out of rendered stereo, so
 * that audio tests can compare output with known numbers.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

inline engine::AudioClip::Ptr Sine(float hz, float seconds, float amplitude = 1.0f, int rate = 48000) {
  // The cast drops any fraction of a frame: 0.5 s at 48000 gives 24000 frames.
  int frames = static_cast<int>(seconds * rate);
  std::vector<float> s(frames);
  for (int i = 0; i < frames; ++i) s[i] = amplitude * std::sin(2.0f * 3.14159265f * hz * i / rate);
  return *engine::AudioClip::FromSamples("sine", std::move(s), 1, rate);
}

// A mono clip whose samples are given directly.
inline engine::AudioClip::Ptr Samples(std::vector<float> s, int rate = 48000) {
  return *engine::AudioClip::FromSamples("samples", std::move(s), 1, rate);
}

inline engine::AudioClip::Ptr Constant(float value, int frames, int rate = 48000) {
  return Samples(std::vector<float>(frames, value), rate);
}

// Largest magnitude on one channel of interleaved stereo.
inline float Peak(const std::vector<float>& stereo, int channel = 0) {
  float p = 0.0f;
  // Left samples sit at even indices and right ones at odd, so channel must be 0 or 1. An empty
  // buffer gives 0.
  for (size_t i = channel; i < stereo.size(); i += 2) p = std::max(p, std::fabs(stereo[i]));
  return p;
}

// Frame i of the stereo input becomes element i of the result, so it can be compared directly with
// a clip's samples.
inline std::vector<float> Channel(const std::vector<float>& stereo, int channel) {
  std::vector<float> out;
  for (size_t i = channel; i < stereo.size(); i += 2) out.push_back(stereo[i]);
  return out;
}

}  // namespace audiotest
