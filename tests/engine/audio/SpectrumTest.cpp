/*
 * Feeds known sines to Spectrum::Compute and checks which bin is loudest and how high it reads.
 * The first tests transform clip samples directly; the last one takes its signal from the
 * histories VoiceMixer keeps for a source and for the output. A source must be read once before
 * rendering, because that first read starts its recording.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/Spectrum.h"
#include "tests/engine/audio/AudioTestUtil.h"

using namespace engine;

namespace {

// On a tie the lowest bin wins.
int PeakBin(const std::vector<float>& bins) {
  return static_cast<int>(std::max_element(bins.begin(), bins.end()) - bins.begin());
}

// Bin k is centred on k * rate / (2 * bins).
int ExpectedBin(float hz, int bins, int rate) { return static_cast<int>(std::lround(hz * 2.0f * bins / rate)); }

TEST(Spectrum, SinePeaksInItsBinForEveryWindow) {
  auto clip = audiotest::Sine(1000, 1.0f);
  for (auto window : {FFTWindow::Rectangular, FFTWindow::Hanning, FFTWindow::Blackman}) {
    // The same tone lands in a different bin for each size: 1000 Hz gives 2.67, so bin 3, of 64,
    // then bin 43 of 1024 and bin 341 of 8192. Each transform needs twice as many samples as bins.
    for (int bins : {64, 1024, 8192}) {
      std::vector<float> out(bins);
      std::span<const float> signal(clip->data().data(), bins * 2);
      ASSERT_TRUE(Spectrum::Compute(signal, out, window));
      EXPECT_EQ(PeakBin(out), ExpectedBin(1000, bins, 48000)) << bins << " bins, window " << static_cast<int>(window);
    }
  }
}

TEST(Spectrum, AFullScaleSineOnABinReadsOne) {
  // 1500 Hz sits exactly on bin 32 of 512 at 48 kHz, so no energy leaks.
  auto clip = audiotest::Sine(1500, 0.1f);
  // The 1024 samples hold exactly 32 cycles of the tone, since 1500 * 1024 / 48000 = 32.
  std::vector<float> out(512);
  ASSERT_TRUE(Spectrum::Compute(std::span<const float>(clip->data().data(), 1024), out, FFTWindow::Rectangular));
  EXPECT_NEAR(out[32], 1.0f, 1e-3f);
  EXPECT_NEAR(out[40], 0.0f, 1e-3f);
}

TEST(Spectrum, RefusesBinCountsThatAreNotPowersOfTwoInRange) {
  std::vector<float> signal(40000, 0.5f);
  // 32 and 16384 are powers of two just outside the range, while 100 lies inside it but is no
  // power of two. The signal covers even 32768 samples, so the bin count alone causes the refusal.
  for (size_t bins : {0ul, 32ul, 100ul, 16384ul}) {
    // Filling with 7 shows that a refused call still clears the output.
    std::vector<float> out(bins, 7.0f);
    EXPECT_FALSE(Spectrum::Compute(std::span<const float>(signal.data(), bins * 2), out, FFTWindow::Hanning)) << bins;
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
  }
  std::vector<float> out(64);
  // 64 bins need 128 samples, and 100 are too few.
  EXPECT_FALSE(Spectrum::Compute(std::span<const float>(signal.data(), 100), out, FFTWindow::Hanning));
}

TEST(Spectrum, OfAPlayingSourceAndOfTheListener) {
  AudioEngine::Reset();
  VoiceMixer& v = AudioEngine::voices();
  SourceSettings s;
  s.loop = true;
  s.volume = 0.5f;
  auto tone = v.AddSource(s);
  std::vector<float> signal(2048);
  v.ReadSource(tone, 0, signal);  // starts recording this source
  v.Play(tone, audiotest::Sine(1000, 1.0f));
  AudioEngine::RenderOffline(4096);

  std::vector<float> bins(1024);
  v.ReadSource(tone, 0, signal);
  ASSERT_TRUE(Spectrum::Compute(signal, bins, FFTWindow::Blackman));
  EXPECT_EQ(PeakBin(bins), ExpectedBin(1000, 1024, 48000));
  // The height follows the source volume of 0.5. The tolerance is wide because 1000 Hz falls
  // between bins 42 and 43 and reads slightly low.
  EXPECT_NEAR(bins[PeakBin(bins)], 0.5f, 0.1f);

  v.ReadOutput(1, signal);
  ASSERT_TRUE(Spectrum::Compute(signal, bins, FFTWindow::Hanning));
  EXPECT_EQ(PeakBin(bins), ExpectedBin(1000, 1024, 48000));

  // Once stopped, fresh silence pushes the tone out of the history.
  v.Stop(tone);
  // 4096 new frames are twice the 2048 samples read back, so nothing of the tone can remain in
  // them.
  AudioEngine::RenderOffline(4096);
  v.ReadSource(tone, 0, signal);
  EXPECT_TRUE(std::all_of(signal.begin(), signal.end(), [](float x) { return x == 0.0f; }));
  v.RemoveSource(tone);
}

}  // namespace
