/*
 * Owns the single mixer, voices and device, built on first use, and drives the voices in one of
 * two ways. While the device is open, its thread calls Render; otherwise the offline calls advance
 * the same voices by hand. Stop closes only the device, so voices and mixer settings outlast it.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"

namespace engine {
namespace {

// Members are destroyed in reverse order, so the device stops calling into the voices
// before they go away.
struct EngineState {
  // Declared before the voices, whose initialiser takes its master group.
  AudioMixer mixer;
  VoiceMixer voices{mixer.master(), AudioEngine::kOutputRate};
  AudioDevice device;
  double pendingFrames = 0.0;
};

EngineState& State() {
  static EngineState state;
  return state;
}

}  // namespace

bool AudioEngine::Start(bool headless) {
  EngineState& s = State();
  if (s.device.isOpen()) return s.device.audible();
  s.device.Open(headless, kOutputRate, [&s](float* out, int frames) { s.voices.Render(out, frames); });
  // The device may have opened at another rate than asked, and the voices must follow the real
  // one.
  s.voices.SetOutputRate(s.device.rate());
  return s.device.audible();
}

void AudioEngine::Stop() { State().device.Close(); }

bool AudioEngine::IsStarted() { return State().device.isOpen(); }

std::string AudioEngine::DriverName() { return State().device.driver(); }

int AudioEngine::outputRate() { return State().voices.outputRate(); }

AudioMixer& AudioEngine::mixer() { return State().mixer; }

VoiceMixer& AudioEngine::voices() { return State().voices; }

std::vector<float> AudioEngine::RenderOffline(int frames) {
  std::vector<float> out(static_cast<size_t>(std::max(frames, 0)) * 2);
  if (frames > 0) State().voices.Render(out.data(), frames);
  return out;
}

void AudioEngine::AdvanceOffline(double seconds) {
  EngineState& s = State();
  // The negated test also turns away NaN.
  if (s.device.isOpen() || !(seconds > 0.0)) return;
  s.pendingFrames += seconds * s.voices.outputRate();
  std::vector<float> block(AudioDevice::kBlockFrames * 2);
  // Whole frames are rendered in blocks of at most 1024 and the fraction stays: 0.00003 s at 48000
  // Hz is 1.44 frames, so one is mixed and 0.44 waits.
  while (s.pendingFrames >= 1.0) {
    int n = static_cast<int>(std::min(s.pendingFrames, static_cast<double>(AudioDevice::kBlockFrames)));
    s.voices.Render(block.data(), n);
    s.pendingFrames -= n;
  }
}

void AudioEngine::Reset() {
  State().pendingFrames = 0.0;
  State().voices.StopAll();
  State().voices.SetListener(std::nullopt);
  State().mixer.Reset();
}

}  // namespace engine
