/*
 * Hands both directions to the shared deflate code with windowBits 31, so reading accepts the gzip
 * wrapper only.
 */
#include "engine/io/Gzip.h"

#include "engine/io/Deflate.h"

namespace engine {

std::vector<uint8_t> Gzip::Compress(std::span<const uint8_t> bytes, int level) {
  return deflate::Compress(bytes, level, 15 + 16);
}

Result<std::vector<uint8_t>> Gzip::Decompress(std::span<const uint8_t> bytes, size_t maxOut) {
  return deflate::Decompress(bytes, maxOut, 15 + 16, "gzip decompress");
}

}  // namespace engine
