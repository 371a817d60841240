/*
 * Checks the ways sample data gets into a clip: from raw samples, by decoding WAV, Ogg Vorbis and
 * MP3 bytes, and from a file on disk. Bad input must come back as a failed result. Sizes and
 * offsets count frames, while data() is a flat list with the channels interleaved, so a frame's
 * first sample sits at frame * channels. File loads report through a callback on the main thread,
 * so the file tests drain that queue while they wait.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/io/Wav.h"
#include "engine/object/MainThread.h"
#include "tests/engine/audio/AudioFixtures.h"

using engine::AudioClip;

namespace {

TEST(AudioClip, RejectsShapesOutOfRange) {
  // Each case breaks one limit while its other values are acceptable, so the fragment shows which
  // check refused it.
  struct Case {
    int frames, channels, frequency;
    const char* fragment;
  } cases[] = {
      {0, 1, 44100, "frame count"}, {10, 0, 44100, "channel"}, {10, 9, 44100, "channel"},
      {10, 1, 999, "frequency"},   {10, 1, 192001, "frequency"},
  };
  for (const Case& c : cases) {
    auto clip = AudioClip::Create("bad", c.frames, c.channels, c.frequency);
    ASSERT_FALSE(clip.ok()) << c.fragment;
    EXPECT_NE(clip.error().find(c.fragment), std::string::npos) << clip.error();
  }
  // Five samples do not divide into frames of two channels.
  EXPECT_FALSE(AudioClip::FromSamples("odd", std::vector<float>(5), 2, 44100).ok());
}

TEST(AudioClip, KeepsShapeAndSanitisesSamples) {
  // Six values in two channels make 3 frames, or 3 ms at 1000 Hz. Values outside -1 to 1 are
  // clamped and NaN becomes 0.
  auto clip = AudioClip::FromSamples("c", {0.5f, -0.5f, 1.5f, NAN, -2.0f, 0.25f}, 2, 1000);
  ASSERT_TRUE(clip.ok());
  AudioClip& c = **clip;
  EXPECT_EQ(c.channels(), 2);
  EXPECT_EQ(c.samples(), 3);
  EXPECT_FLOAT_EQ(c.length(), 0.003f);
  std::vector<float> all(6);
  ASSERT_TRUE(c.GetData(all, 0));
  EXPECT_EQ(all, (std::vector<float>{0.5f, -0.5f, 1.0f, 0.0f, -1.0f, 0.25f}));

  // Offsets count frames; a read past the end pads with zeros, a write past it is refused.
  std::vector<float> tail(4, 9.0f);
  // Frame 2 starts at sample 4, so two samples remain. The buffer starts out filled with 9, which
  // shows that the zeros were written by the call.
  ASSERT_TRUE(c.GetData(tail, 2));
  EXPECT_EQ(tail, (std::vector<float>{-1.0f, 0.25f, 0.0f, 0.0f}));
  EXPECT_TRUE(c.SetData(std::vector<float>{0.1f, 0.2f}, 1));
  EXPECT_FLOAT_EQ(c.data()[2], 0.1f);
  EXPECT_FALSE(c.SetData(std::vector<float>{0.1f}, 3));
  EXPECT_FALSE(c.GetData(tail, -1));
}

// Sign changes of the first channel between 0.08 s and 0.18 s, a span inside the tone
// whatever delay the encoder put before it, give the tone's frequency.
float ToneHz(const AudioClip& c) {
  int crossings = 0;
  const auto& d = c.data();
  // The clip must last at least 0.18 s, since the loop reads d without a length check.
  int from = static_cast<int>(0.08f * c.frequency()), to = static_cast<int>(0.18f * c.frequency());
  for (int i = from + 1; i < to; ++i)
    if ((d[i * c.channels()] >= 0) != (d[(i - 1) * c.channels()] >= 0)) ++crossings;
  // A sine changes sign twice per cycle and the span is 0.1 s: 200 changes / 2 / 0.1 = 1000 Hz.
  return crossings / 2.0f / 0.1f;
}

TEST(AudioClipDecode, CompressedFixturesGiveTheirSine) {
  struct Case {
    const char* name;
    const std::vector<uint8_t>& bytes;
    int channels, frequency;
  } cases[] = {{"ogg", fixtures::kSineOgg, 1, 22050}, {"mp3", fixtures::kSineMp3, 2, 16000}};
  for (const Case& c : cases) {
    auto clip = AudioClip::Decode(c.bytes, c.name);
    ASSERT_TRUE(clip.ok()) << c.name << ": " << clip.error();
    const AudioClip& a = **clip;
    EXPECT_EQ(a.name, c.name);
    EXPECT_EQ(a.channels(), c.channels) << c.name;
    EXPECT_EQ(a.frequency(), c.frequency) << c.name;
    // Encoders pad the ends a little.
    EXPECT_GE(a.length(), 0.19f) << c.name;
    EXPECT_LE(a.length(), 0.3f) << c.name;
    float peak = 0;
    for (float v : a.data()) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f, 0.1f) << c.name;
    EXPECT_NEAR(ToneHz(a), 1000.0f, 20.0f) << c.name;
  }
}

TEST(AudioClipDecode, WavKeepsChannelsFrequencyAndFrames) {
  std::vector<float> stereo;
  for (int i = 0; i < 300; ++i) stereo.insert(stereo.end(), {0.5f, -0.25f});
  auto bytes = engine::Wav::Encode(stereo, 2, 11025);
  auto clip = AudioClip::Decode(bytes, "wav");
  ASSERT_TRUE(clip.ok()) << clip.error();
  EXPECT_EQ((*clip)->channels(), 2);
  EXPECT_EQ((*clip)->frequency(), 11025);
  EXPECT_EQ((*clip)->samples(), 300);
  EXPECT_NEAR((*clip)->data()[1], -0.25f, 1e-4f);

  // A WAV that has lost its last bytes is refused, not shortened.
  bytes.resize(bytes.size() - 100);
  EXPECT_FALSE(AudioClip::Decode(bytes, "short").ok());
}

TEST(AudioClipDecode, BadBytesGiveAnErrorNotACrash) {
  const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  auto unknown = AudioClip::Decode(text, "x");
  ASSERT_FALSE(unknown.ok());
  EXPECT_NE(unknown.error().find("Unsupported audio type"), std::string::npos);
  EXPECT_FALSE(AudioClip::Decode({}, "empty").ok());

  // Every cut of either stream must end in a clean result: an error, or a shorter clip.
  for (const auto* bytes : {&fixtures::kSineOgg, &fixtures::kSineMp3}) {
    for (size_t cut : {4ul, 40ul, 200ul, 1000ul, bytes->size() / 2}) {
      std::vector<uint8_t> part(bytes->begin(), bytes->begin() + std::min(cut, bytes->size()));
      auto clip = AudioClip::Decode(part, "cut");
      if (clip.ok()) EXPECT_GT((*clip)->samples(), 0);
      else EXPECT_FALSE(clip.error().empty());
    }
  }
  // A damaged Vorbis header is refused outright.
  std::vector<uint8_t> damaged = fixtures::kSineOgg;
  // XOR with a nonzero value changes each of these bytes. The first 30 stay as they were, so the
  // Ogg signature at the start still matches.
  for (size_t i = 30; i < 120; ++i) damaged[i] ^= 0x5A;
  EXPECT_FALSE(AudioClip::Decode(damaged, "damaged").ok());
}

class AudioClipFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Load drains the main-thread queue from the test's own thread, so that thread is made the
    // main one before a test runs.
    engine::MainThread::SetCurrentAsMain();
    // The process id keeps test processes running at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("audio_clip_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Drains the main-thread queue until the load reports, for at most a few seconds.
  engine::Result<AudioClip::Ptr> Load(const std::string& path) {
    std::optional<engine::Result<AudioClip::Ptr>> got;
    bool onMain = false;
    AudioClip::LoadFile(path, [&](engine::Result<AudioClip::Ptr> r) {
      onMain = engine::MainThread::IsMainThread();
      got = std::move(r);
    });
    // The callback is delivered by Drain on this same thread, so without that call the wait would
    // run out.
    for (int i = 0; i < 5000 && !got; ++i) {
      engine::MainThread::Drain();
      if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(got.has_value());
    EXPECT_TRUE(onMain);
    return got ? *got : engine::Result<AudioClip::Ptr>::Fail("timed out");
  }

  std::filesystem::path dir_;
};

TEST_F(AudioClipFile, LoadsOnAWorkerAndFinishesOnTheMainThread) {
  std::string path = (dir_ / "tone.ogg").string();
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // Load reads them.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(fixtures::kSineOgg.data()), fixtures::kSineOgg.size());
  auto clip = Load(path);
  ASSERT_TRUE(clip.ok()) << clip.error();
  EXPECT_EQ((*clip)->name, "tone.ogg");

  auto missing = Load((dir_ / "none.mp3").string());
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("Audio file not found"), std::string::npos);
}

}  // namespace
