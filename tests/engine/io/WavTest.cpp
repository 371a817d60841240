/*
 * Checks WAV encoding and decoding and the detection of audio formats from leading bytes. Files
 * that Wav::Encode can write are tested by round trip. The others are put together chunk by chunk
 * with WavBuilder, whose File method adds the outer RIFF header at the end. Decoded samples are
 * floats from -1 up to just below 1, compared exactly because the divisors are powers of two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/io/AudioFormat.h"
#include "engine/io/Wav.h"

using namespace engine;

namespace {

// Builds a RIFF/WAVE file from raw chunks, for formats Encode does not write.
struct WavBuilder {
  std::vector<uint8_t> chunks;
  // `claimed` replaces the size field only; the body and its padding follow the real size. RIFF
  // pads odd bodies to an even length without counting the pad: three bytes take 4 + 4 + 3 + 1 =
  // 12, with 3 as the stored size.
  void Chunk(const char* tag, std::vector<uint8_t> body, std::optional<uint32_t> claimed = {}) {
    chunks.insert(chunks.end(), tag, tag + 4);
    Put32(claimed.value_or(uint32_t(body.size())));
    chunks.insert(chunks.end(), body.begin(), body.end());
    if (body.size() & 1) chunks.push_back(0);
  }
  // Writes the 16-byte format body, little-endian. The two derived fields are bytes per second and
  // bytes per frame: at 22050 Hz, mono, 24 bits they are 66150 and 3. Values are not checked, so a
  // test can pass zero channels or an odd bit depth.
  void Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    std::vector<uint8_t> f;
    auto p16 = [&](uint16_t v) { f.push_back(uint8_t(v)), f.push_back(uint8_t(v >> 8)); };
    auto p32 = [&](uint32_t v) { p16(uint16_t(v)), p16(uint16_t(v >> 16)); };
    p16(tag), p16(channels), p32(rate), p32(rate * channels * bits / 8), p16(uint16_t(channels * bits / 8)), p16(bits);
    Chunk("fmt ", f);
  }
  std::vector<uint8_t> File() const {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte header but counts the "WAVE" tag, hence the 4.
    uint32_t size = uint32_t(chunks.size() + 4);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(size >> (8 * i)));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
  }
  void Put32(uint32_t v) {
    for (int i = 0; i < 4; ++i) chunks.push_back(uint8_t(v >> (8 * i)));
  }
};

}  // namespace

TEST(Wav, SixteenBitRoundTripIsSampleExact) {
  std::vector<float> samples;
  for (int v = -32768; v < 32768; v += 7) samples.push_back(v / 32768.0f);
  // The loop yields 9363 samples. Two interleaved channels need an even number, so the last one is
  // dropped.
  samples.resize(samples.size() / 2 * 2);
  auto bytes = Wav::Encode(samples, 2, 44100);
  EXPECT_EQ(Sniff(bytes), AudioFormat::Wav);
  auto pcm = Wav::Decode(bytes);
  ASSERT_TRUE(pcm) << pcm.error();
  EXPECT_EQ(pcm->channels, 2);
  EXPECT_EQ(pcm->frequency, 44100);
  EXPECT_EQ(pcm->samples, samples);
  EXPECT_EQ(Wav::Encode(pcm->samples, 2, 44100), bytes) << "re-encoding what was decoded changes nothing";
}

TEST(Wav, EncodeClampsOutOfRangeSamples) {
  std::vector<float> wild = {1.0f, -2.0f, 2.0f, NAN};
  auto pcm = Wav::Decode(Wav::Encode(wild, 1, 8000));
  ASSERT_TRUE(pcm);
  // 1.0 would scale to 32768, one more than 16 bits can hold, so it becomes 32767. NaN becomes
  // silence.
  EXPECT_EQ(pcm->samples, (std::vector<float>{32767 / 32768.0f, -1.0f, 32767 / 32768.0f, 0.0f}));
}

TEST(Wav, ReadsOtherSampleFormatsAndSkipsUnknownChunks) {
  struct Case {
    uint16_t tag, bits;
    std::vector<uint8_t> data;
    std::vector<float> expect;
  };
  float half;
  uint32_t halfBits = 0x3F000000;
  std::memcpy(&half, &halfBits, 4);
  // 8-bit samples are unsigned around 128, so 255 gives 127 / 128. Wider ones are signed and
  // little-endian: 0, 0, 0x80 is -8388608 in 24 bits, or -1. Tag 1 is integer PCM and tag 3 is
  // float.
  for (const auto& c : std::vector<Case>{
           {1, 8, {0, 128, 255}, {-1.0f, 0.0f, 127 / 128.0f}},
           {1, 24, {0, 0, 0x80, 0xFF, 0xFF, 0x7F}, {-1.0f, 8388607 / 8388608.0f}},
           {1, 32, {0, 0, 0, 0x40}, {0.5f}},
           {3, 32, {0, 0, 0, 0x3F}, {half}},
       }) {
    WavBuilder w;
    // A reader that overlooks the pad byte would look for the next chunk one byte too early.
    w.Chunk("LIST", {'o', 'd', 'd'});  // odd size: padded to even
    w.Format(c.tag, 1, 22050, c.bits);
    w.Chunk("junk", std::vector<uint8_t>(10, 0xEE));
    w.Chunk("data", c.data);
    auto pcm = Wav::Decode(w.File());
    ASSERT_TRUE(pcm) << c.bits << ": " << pcm.error();
    EXPECT_EQ(pcm->frequency, 22050);
    EXPECT_EQ(pcm->samples, c.expect) << c.bits << " bits";
  }
}

TEST(Wav, HostileFilesGiveErrors) {
  auto good = Wav::Encode(std::vector<float>(100, 0.5f), 1, 8000);
  // Takes a lambda that fills a builder, so each table row can describe its file in place.
  auto make = [](auto build) {
    WavBuilder w;
    build(w);
    return w.File();
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t maxSamples = Wav::kDefaultMaxSamples;
  };
  // The false sizes aim at the bounds arithmetic. The "LIST" body starts at offset 20, and 20 +
  // 0xFFFFFFFF wraps to 19 in 32 bits, which would pass a careless check and step backwards.
  for (const auto& c : std::vector<Case>{
           {"empty", {}},
           {"not RIFF", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}},
           {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
           {"zero channels", make([](WavBuilder& w) { w.Format(1, 0, 8000, 16), w.Chunk("data", {0, 0}); })},
           {"zero rate", make([](WavBuilder& w) { w.Format(1, 1, 0, 16), w.Chunk("data", {0, 0}); })},
           {"12-bit", make([](WavBuilder& w) { w.Format(1, 1, 8000, 12), w.Chunk("data", {0, 0}); })},
           {"compressed", make([](WavBuilder& w) { w.Format(2, 1, 8000, 16), w.Chunk("data", {0, 0}); })},
           {"data size lies", make([](WavBuilder& w) { w.Format(1, 1, 8000, 16), w.Chunk("data", {0, 0}, 0x7FFFFFF0); })},
           {"chunk size lies", make([](WavBuilder& w) { w.Chunk("LIST", {1, 2}, 0xFFFFFFFF); })},
           {"data before format", make([](WavBuilder& w) { w.Chunk("data", {0, 0}), w.Format(1, 1, 8000, 16); })},
           {"no data", make([](WavBuilder& w) { w.Format(1, 1, 8000, 16); })},
           {"over the sample cap", good, 99},
       }) {
    auto pcm = Wav::Decode(c.bytes, c.maxSamples);
    EXPECT_FALSE(pcm) << c.name;
  }
  // The cap is inclusive: the same 100 samples fail with 99 and pass with 100.
  EXPECT_TRUE(Wav::Decode(good, 100));
}

TEST(AudioFormat, SniffsByFirstBytes) {
  struct Case {
    std::vector<uint8_t> bytes;
    AudioFormat format;
  };
  // "RIFF" alone is not enough, since AVI files share it; bytes 8 to 11 must say "WAVE". An MPEG
  // frame starts with eleven set bits: 0xFF 0xD8 breaks that run, and four 0xFF bytes have it but
  // hold a bitrate value that is not allowed.
  for (const auto& c : std::vector<Case>{
           {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, AudioFormat::Wav},
           {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, AudioFormat::Unknown},
           {{'O', 'g', 'g', 'S', 0}, AudioFormat::Ogg},
           {{'I', 'D', '3', 4, 0}, AudioFormat::Mp3},
           {{0xFF, 0xFB, 0x90, 0x64}, AudioFormat::Mp3},  // MPEG-1 layer III, 128 kbit/s, 44.1 kHz
           {{0xFF, 0xFF, 0xFF, 0xFF}, AudioFormat::Unknown},
           {{0xFF, 0xD8, 0xFF, 0xE0}, AudioFormat::Unknown},  // a JPG
           {{}, AudioFormat::Unknown},
       })
    EXPECT_EQ(Sniff(c.bytes), c.format) << AudioFormatName(c.format);
}
