#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Result.h"

namespace game {

// The 16-bit PCM WAV files that saved records carry sounds in.
class WavUtility {
 public:
  // A 44-byte header and the clip's interleaved samples.
  static engine::Result<std::vector<uint8_t>> FromAudioClip(const engine::AudioClip* clip);
  // Reads the header fields in a fixed order and then scans four-byte tags for "data";
  // the samples are always taken as 16-bit PCM.
  static engine::Result<engine::AudioClip::Ptr> ToAudioClip(std::span<const uint8_t> bytes, const std::string& name);
};

}  // namespace game
