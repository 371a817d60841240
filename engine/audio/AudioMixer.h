#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"

namespace engine {

// The game's mixer: a master group with effects, interface, ambient and music groups
// under it, and named parameters that the options and the time controls set.
// Volumes are in decibels (kSilenceDb or below is silence); "EffectsPitch" multiplies
// the pitch of everything on the effects group, and 0 holds it in place.
class AudioMixer {
 public:
  static constexpr float kSilenceDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;

  AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  AudioMixerGroup* master() const { return groups_.front().get(); }
  AudioMixerGroup* effects() const { return FindGroup("Effects"); }
  AudioMixerGroup* interface() const { return FindGroup("Interface"); }
  AudioMixerGroup* ambient() const { return FindGroup("Ambient"); }
  AudioMixerGroup* music() const { return FindGroup("Music"); }
  AudioMixerGroup* FindGroup(const std::string& name) const;
  std::vector<AudioMixerGroup*> groups() const;

  // False (with a logged error) for an unknown name or a value that is not a number;
  // a negative pitch is refused the same way.
  bool SetFloat(const std::string& name, float value);
  bool GetFloat(const std::string& name, float& value) const;
  // Puts a parameter back to its default (0 dB, pitch 1).
  bool ClearFloat(const std::string& name);
  // Every exposed parameter back to its default.
  void Reset();

  static float DbToGain(float db);

 private:
  enum class Target { Volume, Pitch };
  struct Parameter {
    std::string name;
    AudioMixerGroup* group;
    Target target;
    float value;
    float defaultValue;
  };
  Parameter* Find(const std::string& name);
  const Parameter* Find(const std::string& name) const;
  void Apply(Parameter& p, float value);

  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<Parameter> parameters_;
};

}  // namespace engine
