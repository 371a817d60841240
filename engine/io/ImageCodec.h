#pragma once
#include <cstdint>
#include <span>

#include "engine/base/Result.h"
#include "engine/io/Image.h"

namespace engine {

// Decodes a PNG or a JPG, told apart by their first bytes.
class ImageCodec {
 public:
  static Result<PixelImage> Decode(std::span<const uint8_t> bytes, ImageLimits limits = {});
};

}  // namespace engine
