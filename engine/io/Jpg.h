#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Result.h"
#include "engine/io/Image.h"

namespace engine {

class Jpg {
 public:
  static bool IsJpg(std::span<const uint8_t> bytes);
  // Quality 1-100 (clamped); alpha is dropped.
  static Result<std::vector<uint8_t>> Encode(const PixelImage& image, int quality = 80);
  // Alpha comes back opaque. With `reduceToSide` the picture is decoded at the smallest
  // of the decoder's reduced scales that keeps its longer side at least that long, and
  // `limits` bound the reduced picture (the source only has to pass the default limits).
  static Result<PixelImage> Decode(std::span<const uint8_t> bytes, ImageLimits limits = {}, int reduceToSide = 0);
};

}  // namespace engine
