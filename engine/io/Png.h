/*
 * Turns PNG bytes into RGBA pictures and back, reporting failures as results and bounding decoded
 * sizes by the caller's limits.
 */
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Result.h"
#include "engine/io/Image.h"

namespace engine {

class Png {
 public:
  static bool IsPng(std::span<const uint8_t> bytes);
  static Result<std::vector<uint8_t>> Encode(const PixelImage& image);
  static Result<PixelImage> Decode(std::span<const uint8_t> bytes, ImageLimits limits = {});
};

}  // namespace engine
