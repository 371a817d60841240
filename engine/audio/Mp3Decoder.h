#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/base/Result.h"
#include "engine/io/Wav.h"

namespace engine {

// MPEG audio (MP3) from memory, decoded to float. Stops with an error once the output
// would pass maxSamples (frames x channels).
class Mp3Decoder {
 public:
  static Result<PcmData> Decode(std::span<const uint8_t> bytes, size_t maxSamples);
};

}  // namespace engine
