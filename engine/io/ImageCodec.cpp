#include "engine/io/ImageCodec.h"

#include "engine/io/Jpg.h"
#include "engine/io/Png.h"

namespace engine {

Result<PixelImage> ImageCodec::Decode(std::span<const uint8_t> bytes, ImageLimits limits) {
  if (Png::IsPng(bytes)) return Png::Decode(bytes, limits);
  if (Jpg::IsJpg(bytes)) return Jpg::Decode(bytes, limits);
  return Result<PixelImage>::Fail("image decode: neither PNG nor JPG data");
}

}  // namespace engine
