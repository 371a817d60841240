/*
 * Converts between JPG bytes and RGBA pictures through TurboJPEG. Both directions check their
 * input first, then hold the library handle in a Handle that is released on every return. Decoding
 * reads the header before allocating pixels, so the limits are applied to the size about to be
 * allocated. With a reduction asked for, ReductionFor picks the scale and the decoder produces the
 * smaller picture directly.
 */
#include "engine/io/Jpg.h"

#include <turbojpeg.h>

#include <algorithm>

namespace engine {

namespace {

// Owns a TurboJPEG handle.
struct Handle {
  // Null when the library could not create it; callers test this before use.
  tjhandle h;
  explicit Handle(tjhandle handle) : h(handle) {}
  ~Handle() {
    if (h) tjDestroy(h);
  }
  // A copy would destroy the same handle twice.
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
};

std::string Why(tjhandle h) { return tjGetErrorStr2(h); }

}  // namespace

bool Jpg::IsJpg(std::span<const uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

Result<std::vector<uint8_t>> Jpg::Encode(const PixelImage& image, int quality) {
  using R = Result<std::vector<uint8_t>>;
  if (image.width <= 0 || image.height <= 0) return R::Fail("JPG encode: empty image");
  // The encoder reads as many bytes as the dimensions imply, so a shorter buffer would be read
  // past its end.
  if (image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
    return R::Fail("JPG encode: pixel buffer does not match " + std::to_string(image.width) + "x" +
                   std::to_string(image.height));
  Handle tj(tjInitCompress());
  // Without a handle the library keeps the reason globally, and a null handle asks for it.
  if (!tj.h) return R::Fail("JPG encode: " + Why(nullptr));
  // Starting from null makes the library allocate the output, which must go back through tjFree
  // after the copy, on failure too.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  int failed = tjCompress2(tj.h, image.rgba.data(), image.width, 0, image.height, TJPF_RGBA, &out, &size, TJSAMP_420,
                           std::clamp(quality, 1, 100), TJFLAG_ACCURATEDCT);
  std::vector<uint8_t> bytes;
  if (!failed) bytes.assign(out, out + size);
  tjFree(out);
  if (failed) return R::Fail("JPG encode: " + Why(tj.h));
  return bytes;
}

namespace {
// The largest reduction the decoder offers that keeps the longer side at least `side`
// long; none when the picture is no longer than that.
tjscalingfactor ReductionFor(int w, int h, int side) {
  tjscalingfactor best{1, 1};
  int count = 0;
  tjscalingfactor* factors = tjGetScalingFactors(&count);
  if (side <= 0 || !factors) return best;
  int longer = std::max(w, h);
  for (int i = 0; i < count; ++i) {
    tjscalingfactor f = factors[i];
    // For a longer side of 4000 and a wanted 1000, 1/8 gives 500 and is skipped, while 1/4 gives
    // exactly 1000 and is allowed.
    if (f.num >= f.denom || TJSCALED(longer, f) < side) continue;
    // Compares the two fractions by cross-multiplying, which avoids rounding.
    if (static_cast<long long>(f.num) * best.denom < static_cast<long long>(best.num) * f.denom) best = f;
  }
  return best;
}
}  // namespace

Result<PixelImage> Jpg::Decode(std::span<const uint8_t> bytes, ImageLimits limits, int reduceToSide) {
  using R = Result<PixelImage>;
  if (!IsJpg(bytes)) return R::Fail("JPG decode: not a JPG file");
  Handle tj(tjInitDecompress());
  if (!tj.h) return R::Fail("JPG decode: " + Why(nullptr));
  int w = 0, h = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.h, bytes.data(), bytes.size(), &w, &h, &subsampling, &colorspace) != 0)
    return R::Fail("JPG decode: " + Why(tj.h));
  if (reduceToSide > 0) {
    // The source still has to be a picture at all; only what is allocated is bounded by
    // the caller's limits.
    if (std::string refused = ImageLimits{}.Refusal(w, h); !refused.empty()) return R::Fail("JPG decode: " + refused);
    tjscalingfactor f = ReductionFor(w, h, reduceToSide);
    // TJSCALED rounds up, matching the sizes the decoder itself produces.
    w = TJSCALED(w, f);
    h = TJSCALED(h, f);
  }
  if (std::string refused = limits.Refusal(w, h); !refused.empty()) return R::Fail("JPG decode: " + refused);
  PixelImage image;
  image.width = w;
  image.height = h;
  image.rgba.resize(size_t(w) * size_t(h) * 4);
  // The decoder chooses its scale from the w and h passed here, so they must be the scaled values.
  // A pitch of 0 means rows without padding.
  if (tjDecompress2(tj.h, bytes.data(), bytes.size(), image.rgba.data(), w, 0, h, TJPF_RGBA, TJFLAG_ACCURATEDCT) != 0 &&
      tjGetErrorCode(tj.h) != TJERR_WARNING)  // damaged but decodable data still gives a picture
    return R::Fail("JPG decode: " + Why(tj.h));
  return image;
}

}  // namespace engine
