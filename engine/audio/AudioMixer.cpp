/*
 * Builds a fixed tree of groups and maps named parameters onto their gain or pitch. SetFloat,
 * ClearFloat and Reset all end in Apply, which stores the value for GetFloat and pushes it into
 * the group's atomics. Groups and parameters are created only in the constructor, so pointers to
 * them stay valid as long as the mixer.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

AudioMixer::AudioMixer() {
  // Master must come first: master() returns the front group, and the others take it as their
  // parent.
  groups_.push_back(std::make_unique<AudioMixerGroup>("Master", this, nullptr));
  for (const char* name : {"Effects", "Interface", "Ambient", "Music"})
    groups_.push_back(std::make_unique<AudioMixerGroup>(name, this, groups_.front().get()));
  parameters_ = {
      {"EffectsVolume", effects(), Target::Volume, 0.0f, 0.0f},
      {"UIVolume", interface(), Target::Volume, 0.0f, 0.0f},
      {"AmbientVolume", ambient(), Target::Volume, 0.0f, 0.0f},
      {"EffectsPitch", effects(), Target::Pitch, 1.0f, 1.0f},
  };
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) const {
  for (const auto& g : groups_)
    if (g->name() == name) return g.get();
  return nullptr;
}

std::vector<AudioMixerGroup*> AudioMixer::groups() const {
  std::vector<AudioMixerGroup*> out;
  for (const auto& g : groups_) out.push_back(g.get());
  return out;
}

AudioMixer::Parameter* AudioMixer::Find(const std::string& name) {
  for (auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

const AudioMixer::Parameter* AudioMixer::Find(const std::string& name) const {
  return const_cast<AudioMixer*>(this)->Find(name);
}

float AudioMixer::DbToGain(float db) {
  // Without this cut, -80 dB would still give a gain of 0.0001.
  if (db <= kSilenceDb) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

void AudioMixer::Apply(Parameter& p, float value) {
  if (p.target == Target::Volume) {
    // A volume of 50 is stored as 20, a gain of 10, and so is plus infinity; minus infinity passes
    // and becomes silence.
    p.value = std::fmin(value, kMaxDb);
    p.group->SetGain(DbToGain(p.value));
  } else {
    p.value = value;
    p.group->SetPitch(value);
  }
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
  Parameter* p = Find(name);
  if (!p) {
    Log::Error("AudioMixer: no exposed parameter named \"" + name + "\"");
    return false;
  }
  // fmin would turn a NaN volume into kMaxDb, the loudest setting, so NaN is stopped here.
  // Infinite volumes pass because Apply handles them.
  if (std::isnan(value) || (p->target == Target::Pitch && (value < 0.0f || std::isinf(value)))) {
    Log::Error("AudioMixer: refused value " + std::to_string(value) + " for \"" + name + "\"");
    return false;
  }
  Apply(*p, value);
  return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
  const Parameter* p = Find(name);
  if (!p) return false;
  value = p->value;
  return true;
}

bool AudioMixer::ClearFloat(const std::string& name) {
  Parameter* p = Find(name);
  if (!p) return false;
  Apply(*p, p->defaultValue);
  return true;
}

void AudioMixer::Reset() {
  for (auto& p : parameters_) Apply(p, p.defaultValue);
}

}  // namespace engine
