#pragma once
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "engine/io/Png.h"

namespace content::testing {

// A real PNG whose header claims width x height: the pixels never need to be there, as a
// reader must refuse the picture from its header.
inline std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = *engine::Png::Encode({1, 1, {1, 2, 3, 255}});
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = uint8_t(v >> (24 - 8 * i));
  };
  put(16, width);
  put(20, height);
  put(29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
  return png;
}

}  // namespace content::testing
