/*
 * Copies a profile deeply by cloning each component.
 */
#include "engine/render/VolumeProfile.h"

namespace engine {

VolumeProfile::VolumeProfile(const VolumeProfile& other) : name(other.name) {
  for (const auto& c : other.components_) components_.push_back(c->Clone());
}

VolumeProfile& VolumeProfile::operator=(const VolumeProfile& other) {
  // Without this, clear() would destroy the very components the loop below is to clone.
  if (this == &other) return *this;
  name = other.name;
  components_.clear();
  for (const auto& c : other.components_) components_.push_back(c->Clone());
  return *this;
}

}  // namespace engine
