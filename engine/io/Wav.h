#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

// Decoded sound: interleaved float samples in [-1, 1].
struct PcmData {
  int channels = 0;
  int frequency = 0;
  std::vector<float> samples;
};

class Wav {
 public:
  static constexpr size_t kDefaultMaxSamples = size_t{1} << 26;  // about 12 minutes of 48 kHz stereo
  static constexpr int kMaxChannels = 64;

  // 16-bit PCM; samples are clamped to [-1, 1].
  static std::vector<uint8_t> Encode(std::span<const float> samples, int channels, int frequency);
  // 8/16/24/32-bit PCM and 32-bit float, unknown chunks skipped. More than maxSamples
  // (all channels counted) is an error, found before anything is allocated.
  static Result<PcmData> Decode(std::span<const uint8_t> bytes, size_t maxSamples = kDefaultMaxSamples);
};

}  // namespace engine
