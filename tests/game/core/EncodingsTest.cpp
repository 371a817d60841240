/*
 * Checks the conversions between pictures, sounds and text: Base64, zlib, gzip, PNG, JPG and WAV.
 * The usual pattern is a round trip on small data built in memory, followed by damaged input that
 * must come back as an error. Failures take two forms: functions returning a result carry the
 * message in it, while the audio loader and the decoding coroutine write to the log. The helpers
 * at the top build the inputs, among them WAV files whose header fields can be bent one at a time.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "engine/io/Gzip.h"
#include "engine/io/Paths.h"
#include "engine/io/Zlib.h"
#include "engine/object/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "game/core/Utility.h"
#include "game/core/WavUtility.h"

using namespace engine;
using game::Utility;
using game::WavUtility;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Opaque except for pixel (1, 2), whose alpha the caller picks, so one pixel decides whether the
// picture has transparency.
std::shared_ptr<Texture2D> Gradient(uint8_t alphaOfOnePixel = 255) {
  auto t = *Texture2D::Create(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) t->SetPixel(x, y, Color32(uint8_t(x * 60), uint8_t(y * 100), 30, 255));
  t->SetPixel(1, 2, Color32(10, 20, 30, alphaOfOnePixel));
  return t;
}

AudioClip::Ptr Clip(std::vector<float> samples, int channels = 1, int frequency = 8000) {
  return *AudioClip::FromSamples("clip", std::move(samples), channels, frequency);
}

// Reads the little-endian order of WAV. The top byte is widened to unsigned first, because a set
// high bit shifted as a signed int would give a negative value.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

// A WAV file put together by hand: RIFF header, a fmt chunk of `fmtSize` bytes, then
// `between`, then the data chunk.
std::vector<uint8_t> HandWav(uint32_t fmtSize, const std::string& between, std::vector<int16_t> values,
                             uint16_t channels = 1, uint32_t announcedBytes = 0) {
  std::vector<uint8_t> b = Bytes("RIFF");
  auto u16 = [&](uint16_t v) { b.push_back(v & 0xff), b.push_back(v >> 8); };
  auto u32 = [&](uint32_t v) { u16(v & 0xffff), u16(v >> 16); };
  // The overall size stays 0; the reader accepts that, as the valid files built here show.
  u32(0);
  for (char c : std::string("WAVEfmt ")) b.push_back(c);
  u32(fmtSize);
  // The fields are PCM format, channels, 8000 samples and 16000 bytes a second, 2 bytes a frame
  // and 16 bits. Rate and frame size stay fixed even when another channel count is passed.
  u16(1), u16(channels), u32(8000), u32(16000), u16(2), u16(16);
  for (uint32_t i = 16; i < fmtSize; ++i) b.push_back(0);
  for (char c : between + "data") b.push_back(c);
  // An announced size of 0 stands for the true one; another number lets the header claim more data
  // than follows.
  u32(announcedBytes ? announcedBytes : uint32_t(values.size() * 2));
  for (int16_t v : values) u16(uint16_t(v));
  return b;
}

}  // namespace

TEST(Encodings, PicturesWithAlphaArePngOthersJpg) {
  TestEngine engine;
  struct Case {
    uint8_t alpha;
    bool png;
  };
  // 254 is the edge case: one pixel just short of opaque is enough to choose PNG.
  for (auto c : {Case{255, false}, Case{254, true}, Case{0, true}}) {
    auto text = Utility::TextureToBase64(*Gradient(c.alpha), 80);
    ASSERT_TRUE(text.ok()) << text.error();
    std::vector<uint8_t> bytes = *Base64::Decode(*text);
    ASSERT_GE(bytes.size(), 4u);
    // A PNG begins with 0x89 and the letter P, a JPG with 0xFF 0xD8; testing both catches output
    // that is neither.
    EXPECT_EQ(bytes[0] == 0x89 && bytes[1] == 'P', c.png) << "alpha " << int(c.alpha);
    EXPECT_EQ(bytes[0] == 0xFF && bytes[1] == 0xD8, !c.png) << "alpha " << int(c.alpha);
  }
}

TEST(Encodings, PicturesRoundTripAndBadInputIsAnError) {
  TestEngine engine;
  // Alpha 128 makes the encoder choose PNG, which loses nothing, so the pixels can be compared
  // exactly.
  auto original = Gradient(128);
  auto back = Utility::TextureFromBase64(*Utility::TextureToBase64(*original, 80));
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ((*back)->GetPixels32(), original->GetPixels32());
  EXPECT_EQ((*back)->filterMode(), FilterMode::Point);

  std::vector<uint8_t> png = *original->EncodeToPNG();
  auto icon = Utility::LoadCompressedTexture(Zlib::Compress(png));
  ASSERT_TRUE(icon.ok()) << icon.error();
  EXPECT_EQ((*icon)->GetPixels32(), original->GetPixels32());
  auto fromBytes = Utility::CreateTextureFromBytes(png, 512);
  ASSERT_TRUE(fromBytes.ok());
  EXPECT_EQ((*fromBytes)->width(), 4) << "the image gives the size";

  std::vector<uint8_t> stream = Zlib::Compress(png);
  std::vector<uint8_t> truncated(stream.begin(), stream.begin() + stream.size() / 2);
  std::vector<uint8_t> badHeader = stream;
  // The low four bits of the first zlib byte name the method, and deflate is 8. With 0x12 they are
  // 2, so the header is refused.
  badHeader[0] = 0x12;
  std::vector<uint8_t> brokenPng = png;
  // The closing PNG chunk takes 12 bytes, so cutting 20 reaches into the chunk before it as well.
  brokenPng.resize(png.size() - 20);
  EXPECT_FALSE(Utility::LoadCompressedTexture(truncated).ok()) << "a cut stream is an error, not a wait";
  EXPECT_FALSE(Utility::LoadCompressedTexture(badHeader).ok());
  EXPECT_FALSE(Utility::LoadCompressedTexture(Zlib::Compress(Bytes("not a picture"))).ok());
  EXPECT_FALSE(Utility::CreateTextureFromBytes(brokenPng, 512).ok());
  auto bad64 = Utility::TextureFromBase64("iVBO*w0K");
  ASSERT_FALSE(bad64.ok());
  EXPECT_NE(bad64.error().find("Bad Base64"), std::string::npos);
}

TEST(Encodings, AudioTypeByFirstBytes) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* type;
  };
  // A first byte of 0xFF is enough for mp3, whatever follows. Three bytes are too few for any
  // type: ID3 alone is unknown, while ID3 with a fourth byte is mp3.
  for (const auto& c : {Case{Bytes("ID3\x04"), "mp3"}, Case{{0xFF, 0xFB, 0x90, 0x00}, "mp3"},
                        Case{{0xFF, 0, 0, 0}, "mp3"}, Case{Bytes("OggS\0\x02"), "ogg"}, Case{Bytes("RIFFxxxx"), "wav"},
                        Case{Bytes("RIF"), "unknown"}, Case{Bytes("ID3"), "unknown"}, Case{Bytes("fLaC"), "unknown"}})
    EXPECT_EQ(Utility::DetermineAudioType(c.bytes), c.type);
}

TEST(Encodings, WavSamplesAndHeader) {
  TestEngine engine;
  std::vector<uint8_t> wav = *WavUtility::FromAudioClip(Clip({-1.0f, 1.0f, 0.99999f, 0.0f, -0.5f, 0.25f}).get());
  // The header takes 44 bytes and six samples of 2 bytes add 12. The size field at offset 4 leaves
  // out the first 8 bytes, hence 36 + 12.
  ASSERT_EQ(wav.size(), 44u + 12);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(U32At(wav, 4), 36u + 12);
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(U32At(wav, 16), 16u);
  EXPECT_EQ(U32At(wav, 24), 8000u);
  EXPECT_EQ(U32At(wav, 28), 16000u);
  EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
  EXPECT_EQ(U32At(wav, 40), 12u);
  auto sample = [&](int i) { return int16_t(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8)); };
  // Samples are scaled by 32767 and cut toward zero, not rounded: 0.99999 gives 32766.67 and
  // becomes 32766, -0.5 gives -16383.5 and becomes -16383. The lowest value is therefore -32767,
  // not -32768.
  for (auto [i, expected] : {std::pair{0, -32767}, {1, 32767}, {2, 32766}, {3, 0}, {4, -16383}, {5, 8191}})
    EXPECT_EQ(sample(i), expected) << "sample " << i;

  EXPECT_FALSE(WavUtility::FromAudioClip(nullptr).ok());
  EXPECT_NE(WavUtility::FromAudioClip(nullptr).error().find("clip"), std::string::npos);
}

TEST(Encodings, WavRoundTripKeepsTheShape) {
  TestEngine engine;
  std::vector<float> samples;
  for (int i = 0; i < 200; ++i) samples.push_back(float(i % 50) / 50.0f - 0.5f);
  auto stereo = Clip(samples, 2, 22050);
  auto back = WavUtility::ToAudioClip(*WavUtility::FromAudioClip(stereo.get()), "back");
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ((*back)->name, "back");
  EXPECT_EQ((*back)->channels(), 2);
  EXPECT_EQ((*back)->frequency(), 22050);
  // The 200 values are interleaved for two channels, so the clip has 100 samples per channel.
  EXPECT_EQ((*back)->samples(), 100);
  // Index 7 is the second channel of the fourth pair, so swapped channels would show. One 16-bit
  // step is about 0.00003, well within the tolerance.
  EXPECT_NEAR((*back)->data()[7], samples[7], 1e-4);
}

TEST(Encodings, WavReaderScansTagsAndRejectsBadFiles) {
  TestEngine engine;
  // A foreign chunk stands before the data and must be stepped over. Its length of 12 is passed
  // explicitly because the literal contains zero bytes, at which it would otherwise end.
  auto ok = WavUtility::ToAudioClip(HandWav(16, std::string("LIST\x04\0\0\0abcd", 12), {32767, -32767, 0}), "x");
  ASSERT_TRUE(ok.ok()) << ok.error();
  EXPECT_EQ((*ok)->samples(), 3);
  EXPECT_FLOAT_EQ((*ok)->data()[0], 1.0f);

  // 24-bit data is taken two bytes at a time: six bytes give three values.
  auto wide = HandWav(16, "", {0x1234, 0x5678, 0x7abc});
  // Offset 34 holds the bits per sample: 12 bytes of RIFF and WAVE, 8 of chunk tag and size, then
  // 14 into the fmt fields.
  wide[34] = 24;
  auto asShort = WavUtility::ToAudioClip(wide, "x");
  ASSERT_TRUE(asShort.ok());
  EXPECT_EQ((*asShort)->samples(), 3);

  struct Bad {
    std::vector<uint8_t> bytes;
    const char* error;
  };
  // Offsets 0, 8 and 12 hold the first letters of the RIFF, WAVE and fmt tags, so each of these
  // files breaks exactly one check.
  auto noRiff = HandWav(16, "", {1});
  noRiff[0] = 'X';
  auto noWave = HandWav(16, "", {1});
  noWave[8] = 'X';
  auto noFmt = HandWav(16, "", {1});
  noFmt[12] = 'X';
  // A fmt chunk of 18 bytes moves the data tag from offset 36 to 38, where the reader does not
  // find it. The announced 400 bytes stand against 4 real ones.
  for (const auto& c :
       {Bad{{}, "Invalid WAV file data"}, Bad{noRiff, "no RIFF header"}, Bad{noWave, "no WAVE header"},
        Bad{noFmt, "no fmt header"}, Bad{HandWav(18, "", {1, 2}), "no data chunk"},
        Bad{HandWav(16, "", {1, 2}, 1, 400), "shorter than its announced size"},
        Bad{HandWav(16, "", {1, 2}, 0), "no channels"}, Bad{Bytes("RIFF\0\0"), "WAVE"}}) {
    auto r = WavUtility::ToAudioClip(c.bytes, "x");
    ASSERT_FALSE(r.ok()) << c.error;
    EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
  }
}

TEST(Encodings, AudioFromBase64LogsEveryFailure) {
  TestEngine engine;
  LogCapture log;
  auto wav = Utility::LoadAudioFromBase64(*Utility::EncodeAudioToBase64(Clip({0.5f, -0.5f}).get()));
  ASSERT_NE(wav, nullptr);
  EXPECT_EQ(wav->name, "DecodedWAV");

  struct Case {
    std::string text;
    const char* logged;
  };
  for (const auto& c : {Case{"", "Base64 string is null or empty!"}, Case{"@@@", "Error decoding Base64 audio: "},
                        Case{Base64::Encode(Bytes("fLaC....")), "Unsupported audio type!"},
                        Case{Base64::Encode(Bytes("RIFF\0\0\0\0WAVX")), "Error decoding Base64 audio: "},
                        Case{Base64::Encode(Bytes("OggS garbage that is no vorbis")), "Failed to load audio (ogg): "}}) {
    // Emptied for each case, so a message from an earlier one cannot satisfy the check.
    log.Clear();
    EXPECT_EQ(Utility::LoadAudioFromBase64(c.text), nullptr) << c.logged;
    EXPECT_TRUE(log.Contains(LogLevel::Info, c.logged)) << c.logged;
  }
  EXPECT_FALSE(Files::Exists(std::filesystem::path(Paths::temporaryCachePath()) / "temp.ogg"))
      << "the temporary file is deleted after the load";
}

TEST(Encodings, GzipBase64RoundTripAndFailures) {
  TestEngine engine;
  LogCapture log;
  // The decoder is a coroutine and needs a behaviour in the scene to run on.
  auto* host = GameObject::Create("host")->AddComponent<Behaviour>();
  std::vector<std::vector<uint8_t>> received;
  auto run = [&](const std::string& text) {
    // The callback adds to received, so its size tells how many runs succeeded. No frame is
    // stepped after the start; the results must be there when StartCoroutine returns.
    host->StartCoroutine(Utility::DecodeAndDecompressBase64(text, [&](std::vector<uint8_t> b) { received.push_back(b); }));
  };

  auto clip = Clip({0.1f, 0.2f, 0.3f});
  run(*Utility::EncodeAudioToBase64Compressed(clip.get()));
  ASSERT_EQ(received.size(), 1u) << "finished within the first step";
  // The unpacked bytes equal the WAV built directly from the same clip, so compression wraps the
  // file without changing it.
  EXPECT_EQ(received[0], *WavUtility::FromAudioClip(clip.get()));

  std::filesystem::path file = engine.dataFolder() / "shot.wav";
  ASSERT_TRUE(Files::WriteBytes(file, Bytes("some sound")).ok());
  run(*Utility::EncodeFileToBase64Compressed(file.string()));
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1], Bytes("some sound"));

  auto missing = Utility::EncodeFileToBase64Compressed((engine.dataFolder() / "none.wav").string());
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("Audio file not found: "), std::string::npos);
  EXPECT_FALSE(Utility::EncodeAudioToBase64Compressed(nullptr).ok());

  std::vector<uint8_t> gz = Gzip::Compress(Bytes("payload"));
  // Gzip ends with 8 bytes of checksum and length. Cutting 6 leaves the packed data whole but the
  // ending incomplete, which must still count as a failure.
  gz.resize(gz.size() - 6);
  for (auto [text, logged] : {std::pair<std::string, const char*>{"", "Empty Base64"}, {"a*b", "Bad Base64: "},
                              {Base64::Encode(Bytes("plain")), "GZip failed: "}, {Base64::Encode(gz), "GZip failed: "}}) {
    log.Clear();
    run(text);
    // These failures are logged as errors, whereas LoadAudioFromBase64 above reports its own at
    // info level.
    EXPECT_TRUE(log.Contains(LogLevel::Error, logged)) << logged;
  }
  EXPECT_EQ(received.size(), 2u) << "no callback after a failure";
}
