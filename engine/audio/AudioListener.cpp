/*
 * Lists a listener with the scene only while it is enabled, and answers spectrum and waveform
 * queries from the voices' final output, whichever listener is in use.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioScene.h"

namespace engine {

void AudioListener::OnEnable() { AudioScene::Add(this); }

void AudioListener::OnDisable() { AudioScene::Remove(this); }

void AudioListener::GetSpectrumData(std::span<float> bins, int channel, FFTWindow window) {
  Spectrum::FromLatest(bins, window, [channel](std::span<float> s) { AudioEngine::voices().ReadOutput(channel, s); });
}

void AudioListener::GetOutputData(std::span<float> samples, int channel) {
  AudioEngine::voices().ReadOutput(channel, samples);
}

}  // namespace engine
