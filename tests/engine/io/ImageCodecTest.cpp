/*
 * Checks the PNG and JPG codecs, both directly and through ImageCodec::Decode, which picks the
 * format from the bytes. Gradient makes a known picture, the encoders turn it into bytes, and the
 * tests either decode these and compare pixels or damage them first and expect an error.
 * WithClaimedSize and JpgClaiming change only the size written in a header, so a tiny file can
 * claim a huge picture. PNG must return exact pixels, while JPG is held to a tolerance.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>

#include "engine/io/ImageCodec.h"
#include "engine/io/Jpg.h"
#include "engine/io/Png.h"

using namespace engine;

namespace {

// Both sides must be at least 2, since the ramps divide by w - 1 and h - 1. For w = 37 the last
// column gives 36 * 255 / 36 = 255. Red follows x and green follows y, so flipped rows or swapped
// axes change the pixels.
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
  // The signature takes 8 bytes, then the header chunk has its length at 8, type at 12, width at
  // 16, height at 20 and CRC at 29. Numbers are big-endian: 16000 is 0x3E80, stored as 0, 0, 0x3E,
  // 0x80.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = uint8_t(w >> (24 - 8 * i));
    png[20 + i] = uint8_t(h >> (24 - 8 * i));
  }
  // A PNG CRC covers the chunk type and data but not the length: 4 + 13 = 17 bytes from offset 12.
  // Without the new CRC the file would be refused as damaged, before its size mattered.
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
  // The mean catches a general shift in colour and the worst case a single bad spot. Alpha bytes
  // count in the mean as well.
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
  // 33 bytes are the 8-byte signature plus the header chunk of 4 + 4 + 13 + 4.
  auto headerOnly = std::vector<uint8_t>(png.begin(), png.begin() + 33);
  auto hugePng = WithClaimedSize(png, 100000, 100000);
  auto bigButShortPng = WithClaimedSize(png, 16000, 16000);
  auto jpgHeaderOnly = std::vector<uint8_t>(jpg.begin(), jpg.begin() + 20);
  auto corruptPng = png;
  // Offset 40 is 7 bytes into the chunk after the header, the last letter of its type, so the
  // chunk no longer matches its CRC.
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
  // A 2x2 picture needs 2 * 2 * 4 = 16 bytes, not 3.
  EXPECT_FALSE(Png::Encode(PixelImage{2, 2, std::vector<uint8_t>(3)}));
  EXPECT_FALSE(Jpg::Encode(PixelImage{}));
}

// A JPG whose frame header has been rewritten to claim another size.
std::vector<uint8_t> JpgClaiming(std::vector<uint8_t> jpg, uint16_t w, uint16_t h) {
  // Starts after the two-byte start marker and takes the first FF C0 or FF C2 pair, the baseline
  // and progressive frame headers. Length and precision fill offsets 2 to 4, then come height and
  // width, big-endian. The loop bound keeps the write at i + 8 inside the data. With no match the
  // bytes come back unchanged.
  for (size_t i = 2; i + 9 < jpg.size(); ++i)
    if (jpg[i] == 0xFF && (jpg[i + 1] == 0xC0 || jpg[i + 1] == 0xC2)) {
      jpg[i + 5] = uint8_t(h >> 8), jpg[i + 6] = uint8_t(h);
      jpg[i + 7] = uint8_t(w >> 8), jpg[i + 8] = uint8_t(w);
      break;
    }
  return jpg;
}

// Past the largest picture the game makes, a claimed size is refused from the header,
// before any pixels are allocated, and the message says why.
TEST(ImageCodec, PicturesPastTheGamesLargestAreRefused) {
  auto png = *Png::Encode(Gradient(16, 16, true));
  auto jpg = *Jpg::Encode(Gradient(16, 16, false));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  for (const auto& c : std::vector<Case>{
           {"PNG thumbnail claiming 16384x16384", WithClaimedSize(png, 16384, 16384)},
           {"PNG wider than a side may be", WithClaimedSize(png, 8193, 16)},
           {"PNG within each side but over the pixel count", WithClaimedSize(png, 8192, 8192)},
           {"JPG claiming 16000x9000", JpgClaiming(jpg, 16000, 9000)},
       }) {
    auto out = ImageCodec::Decode(c.bytes);
    ASSERT_FALSE(out) << c.name;
    // These files hold too few pixels for their claimed size and would fail in any case, so the
    // message is what proves that the size was the reason.
    EXPECT_NE(out.error().find("past the limit of 8192x8192"), std::string::npos) << c.name << ": " << out.error();
  }
  ImageLimits limits;
  // 7680 * 4320 is 33,177,600 pixels and passes either way round, while 8192 * 8192 = 67,108,864
  // is refused above although each side is allowed.
  EXPECT_TRUE(limits.Refusal(7680, 4320).empty()) << "a photo of an 8K screen";
  EXPECT_TRUE(limits.Refusal(4320, 7680).empty());
  EXPECT_FALSE(limits.Refusal(0, 16).empty());
}
