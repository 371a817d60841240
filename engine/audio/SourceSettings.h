#pragma once
#include <optional>

#include "engine/base/Vec3.h"

namespace engine {

class AudioMixerGroup;

enum class AudioRolloffMode { Logarithmic, Linear };

// What the mixer needs to know about one source: copied from the component on the main
// thread, read by the device thread under the mixer's lock.
struct SourceSettings {
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  const AudioMixerGroup* group = nullptr;  // null routes to the master group
  float spatialBlend = 0.0f;               // 0 plays flat, 1 fully by distance
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioRolloffMode rolloff = AudioRolloffMode::Logarithmic;
  Vec3 position;

  // Attenuation at a distance: 1 up to minDistance, falling to 0 at maxDistance.
  float DistanceGain(float distance) const;
  // The distance gain blended with the flat gain by spatialBlend. Without a listener a
  // positional sound has nowhere to be heard from, so only its flat part plays.
  float SpatialGain(const std::optional<Vec3>& listener) const;
};

}  // namespace engine
