// Cost of mixing one device block, against the floor of summing the same samples with a
// gain and no resampling, interpolation or routing; and of one spectrum read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/Spectrum.h"

using namespace engine;

namespace {

// Counted in sample frames; a stereo buffer holds twice as many floats.
constexpr int kBlock = 1024;
constexpr int kVoices = 64;

// One second of mono sine at half amplitude. A whole number of hertz fits whole cycles into that
// second, so a looped clip joins up without a click.
AudioClip::Ptr Tone(float hz, int rate) {
  std::vector<float> s(rate);
  for (int i = 0; i < rate; ++i) s[i] = 0.5f * std::sin(6.2831853f * hz * i / rate);
  return *AudioClip::FromSamples("tone", std::move(s), 1, rate);
}

// Nanoseconds for the plain weighted sum of kVoices mono blocks into stereo.
double FloorNs(const std::vector<AudioClip::Ptr>& clips) {
  std::vector<float> out(kBlock * 2);
  constexpr int kRuns = 500;
  auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < kRuns; ++r) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (const auto& c : clips) {
      // Each run reads a later stretch, wrapped so that kBlock samples still follow: at 22050
      // samples, run 21 starts at 21504 % 21026 = 478. Clips must be longer than a block, or the
      // modulus is not positive.
      const float* d = c->data().data() + (r * kBlock) % (c->samples() - kBlock);
      for (int i = 0; i < kBlock; ++i) {
        out[2 * i] += d[i] * 0.5f;
        out[2 * i + 1] += d[i] * 0.5f;
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kRuns;
}

void BM_Mix64PositionalVoices(benchmark::State& state) {
  VoiceMixer& voices = AudioEngine::voices();
  voices.SetListener(Vec3{});
  std::vector<AudioClip::Ptr> clips;
  std::vector<VoiceMixer::SourceId> ids;
  for (int v = 0; v < kVoices; ++v) {
    // Mixed clip rates and pitches so every voice resamples.
    clips.push_back(Tone(200.0f + 10.0f * v, v % 2 ? 44100 : 22050));
    SourceSettings s;
    s.loop = true;
    s.pitch = 0.8f + 0.01f * v;
    s.spatialBlend = 1.0f;
    s.maxDistance = 100.0f;
    // The farthest voice, at x = 63, is about 65 units from the listener, inside maxDistance.
    s.position = Vec3{static_cast<float>(v), 0, -17};
    s.group = AudioEngine::mixer().effects();
    ids.push_back(voices.AddSource(s));
    voices.Play(ids.back(), clips.back());
  }
  std::vector<float> out(kBlock * 2);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    voices.Render(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
              static_cast<double>(state.iterations());
  state.counters["vs_floor"] = ns / FloorNs(clips);
  // Share of the block's playing time spent mixing it: at 48000 Hz a block lasts about 21.3 ms,
  // and above 1 mixing cannot keep up.
  state.counters["of_block_time"] = ns / (1e9 * kBlock / AudioEngine::outputRate());
  state.SetItemsProcessed(state.iterations() * kBlock * kVoices);
  // The mixer outlives this function, which the library may call again with more iterations;
  // sources left behind would be mixed into that run too.
  for (auto id : ids) voices.RemoveSource(id);
}
BENCHMARK(BM_Mix64PositionalVoices)->Unit(benchmark::kMicrosecond);

void BM_Spectrum1024Bins(benchmark::State& state) {
  auto clip = Tone(1000.0f, 48000);
  std::vector<float> bins(1024);
  // A view of the first 2048 samples, two per bin; the clip must stay alive while it is read.
  std::span<const float> signal(clip->data().data(), 2048);
  for (auto _ : state) {
    Spectrum::Compute(signal, bins, FFTWindow::Blackman);
    benchmark::DoNotOptimize(bins.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Spectrum1024Bins)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
