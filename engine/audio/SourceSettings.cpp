#include "engine/audio/SourceSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

float SourceSettings::DistanceGain(float distance) const {
  if (std::isnan(distance)) return 0.0f;
  if (distance <= minDistance) return 1.0f;
  if (distance >= maxDistance) return 0.0f;
  if (rolloff == AudioRolloffMode::Linear) return 1.0f - (distance - minDistance) / (maxDistance - minDistance);
  // Inverse-distance falloff, shifted and rescaled so it reaches exactly 0 at the
  // maximum distance instead of stepping down there.
  float atMax = minDistance / maxDistance;
  return (minDistance / distance - atMax) / (1.0f - atMax);
}

float SourceSettings::SpatialGain(const std::optional<Vec3>& listener) const {
  float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  if (blend == 0.0f) return 1.0f;
  float positional = listener ? DistanceGain(Vec3::Distance(position, *listener)) : 0.0f;
  return (1.0f - blend) + blend * positional;
}

}  // namespace engine
