#pragma once
#include <atomic>
#include <string>

namespace engine {

class AudioMixer;

// One bus of the mixer. Sources routed here are scaled by the group's gain and play at
// its pitch, both multiplied down from its parents. The values are atomics because the
// device thread reads them while the main thread sets them.
class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, AudioMixer* mixer, AudioMixerGroup* parent);
  AudioMixerGroup(const AudioMixerGroup&) = delete;
  AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

  const std::string& name() const { return name_; }
  AudioMixer* audioMixer() const { return mixer_; }
  AudioMixerGroup* parent() const { return parent_; }

  void SetGain(float linear) { gain_.store(linear, std::memory_order_relaxed); }
  void SetPitch(float multiplier) { pitch_.store(multiplier, std::memory_order_relaxed); }
  float gain() const { return gain_.load(std::memory_order_relaxed); }
  float pitch() const { return pitch_.load(std::memory_order_relaxed); }
  // Gain and pitch with every parent's applied.
  float EffectiveGain() const;
  float EffectivePitch() const;

 private:
  std::string name_;
  AudioMixer* mixer_;
  AudioMixerGroup* parent_;
  std::atomic<float> gain_{1.0f};
  std::atomic<float> pitch_{1.0f};
};

}  // namespace engine
