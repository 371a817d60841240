/*
 * Multiplies a group's own gain and pitch by those of each ancestor up to the root: a gain of 0.5
 * under a master at 0.5 gives 0.25.
 */
#include "engine/audio/AudioMixerGroup.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, AudioMixer* mixer, AudioMixerGroup* parent)
    : name_(std::move(name)), mixer_(mixer), parent_(parent) {}

float AudioMixerGroup::EffectiveGain() const {
  float g = 1.0f;
  for (const AudioMixerGroup* at = this; at; at = at->parent_) g *= at->gain();
  return g;
}

float AudioMixerGroup::EffectivePitch() const {
  float p = 1.0f;
  for (const AudioMixerGroup* at = this; at; at = at->parent_) p *= at->pitch();
  return p;
}

}  // namespace engine
