/*
 * Picks the decoder by asking each format about the data itself, so no file name or type is
 * needed.
 */
#include "engine/io/ImageCodec.h"

#include "engine/io/ImageScaling.h"
#include "engine/io/Jpg.h"
#include "engine/io/Png.h"

namespace engine {

Result<PixelImage> ImageCodec::Decode(std::span<const uint8_t> bytes, ImageLimits limits) {
  if (Png::IsPng(bytes)) return Png::Decode(bytes, limits);
  if (Jpg::IsJpg(bytes)) return Jpg::Decode(bytes, limits);
  return Result<PixelImage>::Fail("image decode: neither PNG nor JPG data");
}

Result<PixelImage> ImageCodec::DecodeWithin(std::span<const uint8_t> bytes, ImageLimits limits, int maxSide) {
  // Only the JPG decoder is told maxSide; other data is decoded in full before FitWithin handles
  // it.
  Result<PixelImage> image = Jpg::IsJpg(bytes) ? Jpg::Decode(bytes, limits, maxSide) : Decode(bytes, limits);
  if (!image) return image;
  return ImageScaling::FitWithin(std::move(*image), maxSide);
}

}  // namespace engine
