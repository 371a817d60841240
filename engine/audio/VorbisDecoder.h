#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/base/Result.h"
#include "engine/io/Wav.h"

namespace engine {

// Ogg Vorbis from memory. Rejects streams whose decoded size would pass maxSamples
// (frames x channels) before allocating for them.
class VorbisDecoder {
 public:
  static Result<PcmData> Decode(std::span<const uint8_t> bytes, size_t maxSamples);
};

}  // namespace engine
