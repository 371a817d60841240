#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>

#include "engine/io/ImageCodec.h"
#include "engine/io/Jpg.h"
#include "engine/io/Png.h"

using namespace engine;

namespace {

PixelImage Gradient(int w, int h, bool alpha) {
  PixelImage img{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
      p[0] = uint8_t(x * 255 / (w - 1));
      p[1] = uint8_t(y * 255 / (h - 1));
      p[2] = uint8_t((x + y) * 127 / (w + h - 2));
      p[3] = alpha ? uint8_t(255 - x) : 255;
    }
  return img;
}

// A valid PNG whose header has been rewritten to claim another size (CRC kept right).
std::vector<uint8_t> WithClaimedSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = uint8_t(w >> (24 - 8 * i));
    png[20 + i] = uint8_t(h >> (24 - 8 * i));
  }
  uint32_t crc = crc32(0, png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = uint8_t(crc >> (24 - 8 * i));
  return png;
}

}  // namespace

TEST(Png, RoundTripIsExactAndKeepsRowOrder) {
  PixelImage in = Gradient(37, 21, true);
  auto bytes = Png::Encode(in);
  ASSERT_TRUE(bytes) << bytes.error();
  auto out = Png::Decode(*bytes);
  ASSERT_TRUE(out) << out.error();
  EXPECT_EQ(out->width, 37);
  EXPECT_EQ(out->height, 21);
  EXPECT_EQ(out->rgba, in.rgba);
  auto sniffed = ImageCodec::Decode(*bytes);
  ASSERT_TRUE(sniffed);
  EXPECT_EQ(sniffed->rgba, in.rgba);
}

TEST(Jpg, QualityEightyRoundTripsWithinTolerance) {
  PixelImage in = Gradient(64, 48, false);
  auto bytes = Jpg::Encode(in);
  ASSERT_TRUE(bytes) << bytes.error();
  EXPECT_LT(bytes->size(), Jpg::Encode(in, 100)->size());
  auto out = ImageCodec::Decode(*bytes);
  ASSERT_TRUE(out) << out.error();
  ASSERT_EQ(out->rgba.size(), in.rgba.size());
  double total = 0;
  int worst = 0;
  for (size_t i = 0; i < in.rgba.size(); ++i) {
    int d = std::abs(int(in.rgba[i]) - int(out->rgba[i]));
    total += d;
    worst = std::max(worst, d);
  }
  EXPECT_LT(total / in.rgba.size(), 2.0);
  EXPECT_LT(worst, 24);
  EXPECT_EQ(out->rgba[3], 255);
}

TEST(ImageCodec, HostileInputsGiveErrors) {
  auto png = *Png::Encode(Gradient(16, 16, true));
  auto jpg = *Jpg::Encode(Gradient(16, 16, false));
  auto truncatedPng = std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2);
  auto headerOnly = std::vector<uint8_t>(png.begin(), png.begin() + 33);
  auto hugePng = WithClaimedSize(png, 100000, 100000);
  auto bigButShortPng = WithClaimedSize(png, 16000, 16000);
  auto jpgHeaderOnly = std::vector<uint8_t>(jpg.begin(), jpg.begin() + 20);
  auto corruptPng = png;
  corruptPng[40] ^= 0xFF;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    ImageLimits limits;
  };
  for (const auto& c : std::vector<Case>{
           {"empty", {}, {}},
           {"junk", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
           {"truncated PNG", truncatedPng, {}},
           {"PNG signature and header only", headerOnly, {}},
           {"PNG claiming 100000x100000", hugePng, {}},
           {"PNG claiming 16000x16000 in a few bytes", bigButShortPng, {}},
           {"PNG with a damaged chunk", corruptPng, {}},
           {"PNG over a caller's limit", png, {8, 8}},
           {"JPG header only", jpgHeaderOnly, {}},
           {"JPG over a caller's limit", jpg, {16, 15}},
       }) {
    auto out = ImageCodec::Decode(c.bytes, c.limits);
    EXPECT_FALSE(out) << c.name;
    EXPECT_FALSE(out.error().empty()) << c.name;
  }
  EXPECT_FALSE(Png::Encode(PixelImage{2, 2, std::vector<uint8_t>(3)}));
  EXPECT_FALSE(Jpg::Encode(PixelImage{}));
}
