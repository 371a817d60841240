#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// 8-bit RGBA pixels, rows from top to bottom as they are stored in image files.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// The largest image a decoder will allocate; anything claiming more is an error.
struct ImageLimits {
  int maxWidth = 16384;
  int maxHeight = 16384;
};

}  // namespace engine
