/*
 * Checks the byte and text codecs by round trips, by published test values and by damaged input.
 * Compress and Encode results go back through their counterparts and must match the original data.
 * Bad input must come back as an empty result, with an error text where the decoder gives one, and
 * not as partial data. The Guid test also switches the shared generator between seeded and random
 * modes.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/io/Base64.h"
#include "engine/io/Guid.h"
#include "engine/io/Gzip.h"
#include "engine/io/Md5.h"
#include "engine/io/Zlib.h"

using namespace engine;

namespace {
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
// A fixed generator, so the bytes are the same on every run. Unsigned arithmetic wraps by
// definition, and the top byte is taken because the low bits of such a generator repeat quickly.
std::vector<uint8_t> Noise(size_t n) {
  std::vector<uint8_t> v(n);
  uint32_t x = 1;
  for (auto& b : v) b = uint8_t((x = x * 1103515245u + 12345u) >> 24);
  return v;
}
}  // namespace

TEST(Zlib, RoundTripsAndCaps) {
  // Covers empty, highly repetitive and barely compressible data.
  for (auto data : {std::vector<uint8_t>{}, Bytes("hello hello hello"), Noise(300000)}) {
    auto z = Zlib::Compress(data);
    ASSERT_GE(z.size(), 2u);
    // 0x78 opens a zlib stream with the usual 32 KiB window; 1F 8B is the fixed start of a gzip
    // file.
    EXPECT_EQ(z[0], 0x78);
    auto back = Zlib::Decompress(z);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, data);
    auto g = Gzip::Compress(data);
    EXPECT_EQ(g[0], 0x1F);
    EXPECT_EQ(g[1], 0x8B);
    EXPECT_EQ(*Gzip::Decompress(g), data);
  }
}

TEST(Zlib, HostileStreamsGiveErrors) {
  auto bomb = Zlib::Compress(std::vector<uint8_t>(64 << 20, 0), 9);  // 64 MiB of zeros in ~64 KiB
  // The second argument caps the output at 1 MiB, so a tiny input cannot make the decoder fill
  // memory with 64 MiB.
  auto capped = Zlib::Decompress(bomb, 1 << 20);
  ASSERT_FALSE(capped);
  EXPECT_NE(capped.error().find("limit"), std::string::npos);
  EXPECT_FALSE(Gzip::Decompress(Gzip::Compress(std::vector<uint8_t>(4 << 20, 7)), 1 << 20));

  auto z = Zlib::Compress(Noise(5000));
  auto flipped = z;
  flipped[z.size() / 2] ^= 0x55;
  // Covers an empty stream, one missing its last 10 bytes, one with changed bits in the middle and
  // plain text.
  for (const auto& bad : {std::vector<uint8_t>{}, std::vector<uint8_t>(z.begin(), z.end() - 10), flipped,
                          Bytes("definitely not zlib")})
    EXPECT_FALSE(Zlib::Decompress(bad));
  EXPECT_FALSE(Gzip::Decompress(z)) << "a zlib stream is not a gzip file";
}

TEST(Base64, KnownVectorsAndRoundTrip) {
  struct Case {
    const char* plain;
    const char* encoded;
  };
  // One byte left over needs two padding signs, two bytes need one, and full groups of three need
  // none.
  for (auto c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"}, Case{"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(Base64::Encode(Bytes(c.plain)), c.encoded);
    EXPECT_EQ(*Base64::Decode(c.encoded), Bytes(c.plain));
  }
  auto noise = Noise(1001);
  EXPECT_EQ(*Base64::Decode(Base64::Encode(noise)), noise);
  // Line breaks inside the text are skipped.
  EXPECT_EQ(*Base64::Decode("Zm9v\r\nYmFy\n"), Bytes("foobar"));
}

TEST(Base64, JunkGivesErrors) {
  // The cases include foreign characters, missing padding, and padding that comes too early or has
  // more data after it.
  for (const char* junk : {"Zm9v!", "Zm9", "Z===", "Zg==Zg==", "Zg=a", "Zm9v\x80", "Zg== x", "=Zg="})
    EXPECT_FALSE(Base64::Decode(junk)) << junk;
}

TEST(Md5, LowerCaseHex) {
  EXPECT_EQ(Md5::Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5::Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // Text and byte input must give the same digest.
  EXPECT_EQ(Md5::Hex(Bytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Guid, VersionFourTextAndSeedable) {
  // The third group starts with the version digit 4, and the fourth with 8, 9, a or b, which hold
  // the variant bits.
  std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    auto g = Guid::NewV4();
    EXPECT_TRUE(std::regex_match(g, shape)) << g;
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 100u);
  Guid::Seed(42);
  auto a = Guid::NewV4();
  Guid::Seed(42);
  EXPECT_EQ(Guid::NewV4(), a);
  // Ends the seeded mode, which would otherwise stay on for whatever uses Guid next.
  Guid::UseRandomDevice();
  EXPECT_NE(Guid::NewV4(), a);
}
