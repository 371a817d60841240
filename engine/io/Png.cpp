/*
 * Converts between PNG bytes and RGBA pictures through libpng's simplified API. Decoding goes from
 * signature to header, then checks the size against the caller's limits and against the file's
 * length, and only then allocates and reads the pixels. Encoding asks libpng for the output size
 * first and writes into a buffer of that size. Errors from libpng are carried back as text by Why.
 */
#include "engine/io/Png.h"

#include <png.h>

#include <cstring>

namespace engine {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// No deflate stream inflates to more than about 1032 times its size.
constexpr uint64_t kMaxDeflateRatio = 1032;

// The fewest bytes the image's filtered rows take before compression, from the header.
// A file too short to hold them compressed is lying about its size; rejecting it here
// saves allocating the full picture only to find the data missing.
uint64_t MinimumRawBytes(std::span<const uint8_t> bytes, uint64_t width, uint64_t height) {
  // The signature, chunk header, width and height take 24 bytes, so bit depth and colour type are
  // bytes 24 and 25. Returning 0 for a shorter file makes the length check pass and leaves the
  // error to libpng.
  if (bytes.size() < 26) return 0;
  int depth = bytes[24];
  int channels = 1;
  switch (bytes[25]) {
    case 2: channels = 3; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    // Grey and palette pictures have one channel.
    default: channels = 1; break;
  }
  // Each row is rounded up to whole bytes and has one filter byte in front: 10 pixels of 1 bit
  // take 2 + 1 bytes, 10 RGB pixels of 8 bits take 30 + 1.
  return height * ((width * channels * depth + 7) / 8 + 1);
}

// Releases what libpng holds on every return from Decode.
struct ReadImage {
  png_image image{};
  // libpng refuses an image whose version is not set beforehand.
  ReadImage() { image.version = PNG_IMAGE_VERSION; }
  ~ReadImage() { png_image_free(&image); }
};

std::string Why(const png_image& image) { return image.message[0] ? image.message : "unknown error"; }

}  // namespace

bool Png::IsPng(std::span<const uint8_t> bytes) {
  return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

Result<std::vector<uint8_t>> Png::Encode(const PixelImage& image) {
  using R = Result<std::vector<uint8_t>>;
  if (image.width <= 0 || image.height <= 0) return R::Fail("PNG encode: empty image");
  if (image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
    return R::Fail("PNG encode: pixel buffer does not match " + std::to_string(image.width) + "x" +
                   std::to_string(image.height));
  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = static_cast<png_uint_32>(image.width);
  out.height = static_cast<png_uint_32>(image.height);
  out.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer this only works out the size.
  if (!png_image_write_to_memory(&out, nullptr, &size, 0, image.rgba.data(), 0, nullptr))
    return R::Fail("PNG encode: " + Why(out));
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&out, bytes.data(), &size, 0, image.rgba.data(), 0, nullptr))
    return R::Fail("PNG encode: " + Why(out));
  // The second call sets size to the bytes actually written.
  bytes.resize(size);
  return bytes;
}

Result<PixelImage> Png::Decode(std::span<const uint8_t> bytes, ImageLimits limits) {
  using R = Result<PixelImage>;
  if (!IsPng(bytes)) return R::Fail("PNG decode: not a PNG file");
  ReadImage in;
  if (!png_image_begin_read_from_memory(&in.image, bytes.data(), bytes.size()))
    return R::Fail("PNG decode: " + Why(in.image));
  uint64_t w = in.image.width, h = in.image.height;
  if (std::string refused = limits.Refusal(int64_t(w), int64_t(h)); !refused.empty())
    return R::Fail("PNG decode: " + refused);
  // An 8-bit RGBA picture of 10000x10000 needs 400,010,000 raw bytes; a file of 300,000 bytes
  // could yield about 309,600,000 and is refused.
  if (MinimumRawBytes(bytes, w, h) > kMaxDeflateRatio * bytes.size() + 1024)
    return R::Fail("PNG decode: the file is too short for an image of " + std::to_string(w) + "x" + std::to_string(h));
  // Must be set before the buffer is sized, since PNG_IMAGE_SIZE depends on the format.
  in.image.format = PNG_FORMAT_RGBA;
  PixelImage image;
  image.width = static_cast<int>(w);
  image.height = static_cast<int>(h);
  image.rgba.resize(PNG_IMAGE_SIZE(in.image));
  if (!png_image_finish_read(&in.image, nullptr, image.rgba.data(), 0, nullptr))
    return R::Fail("PNG decode: " + Why(in.image));
  return image;
}

}  // namespace engine
