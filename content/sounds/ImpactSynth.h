#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content {

// Short struck sounds built as a few decaying partials over a filtered noise burst: the
// partials give the ring of the material, the burst the hit itself. Deterministic.
class ImpactSynth {
 public:
  static constexpr int kFrequency = 44100;

  struct Partial {
    float frequency;  // Hz
    float amplitude;
    float decay;  // seconds to fall to 1/e
  };
  struct Recipe {
    std::vector<Partial> partials;
    float noiseAmplitude = 0;
    float noiseDecay = 0.01f;
    // One-pole low-pass on the noise, 0 (none) to just below 1 (dark).
    float noiseDarkness = 0;
    float length = 0.3f;  // seconds
  };

  // Peaks at 0.8. Null (with the error logged) for a recipe the clip cannot hold.
  static engine::AudioClip::Ptr Render(const std::string& name, const Recipe& recipe, uint32_t seed);
  // The recipe with every partial shifted by `ratio` and its decays scaled by 1/ratio, so
  // variants of one material sound like the same stuff struck in different places.
  static Recipe Detuned(const Recipe& recipe, float ratio);
};

}  // namespace content
