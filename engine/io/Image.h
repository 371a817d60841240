#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// 8-bit RGBA pixels, rows from top to bottom as they are stored in image files.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// The largest image a decoder will allocate; anything claiming more is an error.
// The defaults hold the largest picture the game makes itself, a photo at the size of
// the screen (7680x4320 on an 8K screen), with room for a taller side; thumbnails, mod
// textures and map pictures are far smaller. A picture at the limit takes 151 MB.
struct ImageLimits {
  int maxWidth = 8192;
  int maxHeight = 8192;
  int64_t maxPixels = int64_t{8192} * 4608;

  // An error text when a picture of that size is empty or past the limits, else empty.
  std::string Refusal(int64_t width, int64_t height) const {
    if (width > 0 && height > 0 && width <= maxWidth && height <= maxHeight && width * height <= maxPixels) return {};
    return "a picture of " + std::to_string(width) + "x" + std::to_string(height) + " is past the limit of " +
           std::to_string(maxWidth) + "x" + std::to_string(maxHeight) + " and " + std::to_string(maxPixels) +
           " pixels";
  }
};

}  // namespace engine
