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
  // A picture no longer than `maxSide` on either side, a larger one shrunk on the way in
  // proportion. What is allocated while decoding stays within `limits`: a JPG is decoded
  // at a reduced scale where it can be, a PNG whole.
  static Result<PixelImage> DecodeWithin(std::span<const uint8_t> bytes, ImageLimits limits, int maxSide);
};

}  // namespace engine
