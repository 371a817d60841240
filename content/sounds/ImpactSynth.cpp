/*
 * Builds a struck sound sample by sample: decaying sine partials plus low-passed noise, shaped by
 * a fade at both ends. Render then scales the buffer to a fixed peak and moves it into a mono
 * clip. The generator and filter state live inside one Render call, so calls don't influence each
 * other. Detuned only derives a recipe to pass to Render.
 */
#include "content/sounds/ImpactSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"

namespace content {

namespace {
// A tiny linear congruential generator: the same noise on every run.
struct Lcg {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    // The shift leaves 24 bits, so dividing by 2^23 gives [0, 2) and the subtraction centres it on
    // [-1, 1).
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

void Normalise(std::vector<float>& samples, float peak) {
  float most = 0;
  for (float s : samples) most = std::max(most, std::fabs(s));
  // A silent buffer stays as it is, since scaling it would divide by zero.
  if (most <= 0) return;
  for (float& s : samples) s *= peak / most;
}
}  // namespace

engine::AudioClip::Ptr ImpactSynth::Render(const std::string& name, const Recipe& recipe, uint32_t seed) {
  int frames = static_cast<int>(std::max(recipe.length, 0.0f) * kFrequency);
  // A recipe of zero or negative length still yields one silent sample, not an empty buffer.
  std::vector<float> samples(static_cast<size_t>(std::max(frames, 1)));
  // Forcing the low bit makes neighbouring seeds coincide: 2 and 3 give the same noise.
  Lcg noise{seed | 1u};
  float filtered = 0;
  constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
  // A few milliseconds of fade at both ends keep the hit free of clicks.
  const float attack = 0.002f * kFrequency, release = 0.01f * kFrequency;
  for (int i = 0; i < frames; ++i) {
    float t = static_cast<float>(i) / kFrequency;
    float v = 0;
    for (const Partial& p : recipe.partials) v += p.amplitude * std::exp(-t / p.decay) * std::sin(kTwoPi * p.frequency * t);
    filtered = recipe.noiseDarkness * filtered + (1 - recipe.noiseDarkness) * noise.Next();
    v += recipe.noiseAmplitude * std::exp(-t / recipe.noiseDecay) * filtered;
    float envelope = std::min({1.0f, i / attack, (frames - 1 - i) / release});
    samples[static_cast<size_t>(i)] = v * envelope;
  }
  Normalise(samples, 0.8f);
  auto clip = engine::AudioClip::FromSamples(name, std::move(samples), 1, kFrequency);
  if (!clip) {
    engine::Log::Error("ImpactSynth: " + name + ": " + clip.error());
    return nullptr;
  }
  return *clip;
}

// A ratio of 2 turns 400 Hz decaying over 0.1 s into 800 Hz over 0.05 s. Noise and length stay
// unchanged, and the ratio must not be zero.
ImpactSynth::Recipe ImpactSynth::Detuned(const Recipe& recipe, float ratio) {
  Recipe out = recipe;
  for (Partial& p : out.partials) {
    p.frequency *= ratio;
    p.decay /= ratio;
  }
  return out;
}

}  // namespace content
