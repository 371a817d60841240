#include <cstddef>
#include <cstdint>

#include "engine/io/Jpg.h"

// Limits below the defaults keep each run fast; the checks are the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto image = engine::Jpg::Decode({data, size}, {2048, 2048});
  if (image && image->rgba.size() != size_t(image->width) * size_t(image->height) * 4) __builtin_trap();
  return 0;
}
