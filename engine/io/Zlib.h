#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

// What a decompressor produces at most unless told otherwise.
inline constexpr size_t kDefaultMaxDecompressed = size_t{256} << 20;

// zlib streams (RFC 1950).
class Zlib {
 public:
  // level: 0 (store) to 9 (smallest); -1 is zlib's default.
  static std::vector<uint8_t> Compress(std::span<const uint8_t> bytes, int level = -1);
  // Reads zlib (and, leniently, gzip) streams. Output past maxOut is an error.
  static Result<std::vector<uint8_t>> Decompress(std::span<const uint8_t> bytes, size_t maxOut = kDefaultMaxDecompressed);
};

}  // namespace engine
