#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace engine::deflate {

// The zlib calls behind Zlib and Gzip; windowBits picks the wrapper as zlib's own
// deflateInit2/inflateInit2 do (15 zlib, 31 gzip, 47 either on reading).
std::vector<uint8_t> Compress(std::span<const uint8_t> bytes, int level, int windowBits);
Result<std::vector<uint8_t>> Decompress(std::span<const uint8_t> bytes, size_t maxOut, int windowBits, const char* what);

}  // namespace engine::deflate
