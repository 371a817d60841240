/*
 * Decompresses the input as gzip and traps if the output exceeds the 1 MiB cap.
 */
#include <cstddef>
#include <cstdint>

#include "engine/io/Gzip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kCap = 1 << 20;
  auto out = engine::Gzip::Decompress({data, size}, kCap);
  if (out && out->size() > kCap) __builtin_trap();
  return 0;
}
