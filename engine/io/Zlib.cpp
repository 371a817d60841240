/*
 * Passes both directions to the shared deflate helpers, with 15 for zlib output and 15 + 32 for
 * zlib or gzip input.
 */
#include "engine/io/Zlib.h"

#include "engine/io/Deflate.h"

namespace engine {

std::vector<uint8_t> Zlib::Compress(std::span<const uint8_t> bytes, int level) {
  return deflate::Compress(bytes, level, 15);
}

Result<std::vector<uint8_t>> Zlib::Decompress(std::span<const uint8_t> bytes, size_t maxOut) {
  return deflate::Decompress(bytes, maxOut, 15 + 32, "zlib decompress");
}

}  // namespace engine
