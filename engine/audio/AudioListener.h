#pragma once
#include <span>

#include "engine/audio/Spectrum.h"
#include "engine/object/Behaviour.h"

namespace engine {

// Where positional sounds are heard from. With several enabled, the first one enabled
// is used; with none, positional sounds are not heard at all.
class AudioListener : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // Spectrum and waveform of everything heard (the final mix).
  static void GetSpectrumData(std::span<float> bins, int channel, FFTWindow window);
  static void GetOutputData(std::span<float> samples, int channel);
};

}  // namespace engine
