#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Result.h"
#include "engine/io/Zlib.h"

namespace engine {

// gzip files (RFC 1952).
class Gzip {
 public:
  static std::vector<uint8_t> Compress(std::span<const uint8_t> bytes, int level = -1);
  // Output past maxOut is an error.
  static Result<std::vector<uint8_t>> Decompress(std::span<const uint8_t> bytes, size_t maxOut = kDefaultMaxDecompressed);
};

}  // namespace engine
