/*
 * Keeps a process-wide list of the enabled volumes and tells how strongly each counts at a point.
 * OnEnable and OnDisable add and remove a volume, and activeVolumes hands out a sorted copy of the
 * list. The profile stays shared until profile() is called, which swaps in a private copy.
 */
#include "engine/render/Volume.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/VolumeProfile.h"

namespace engine {

namespace {
std::vector<Volume*>& Registry() {
  static std::vector<Volume*> all;
  return all;
}
uint64_t gEnableCount = 0;
}  // namespace

// A copy shares the original's profile; it makes its own only when asked.
Volume::Volume(const Volume& other)
    : Behaviour(other), isGlobal(other.isGlobal), priority(other.priority), weight(other.weight),
      profile_(other.profile_) {}

// registered_ and enabledOrder_ are left alone, so the target keeps its own place in the list.
Volume& Volume::operator=(const Volume& other) {
  Behaviour::operator=(other);
  isGlobal = other.isGlobal;
  priority = other.priority;
  weight = other.weight;
  profile_ = other.profile_;
  ownsProfile_ = false;
  return *this;
}

// Takes a still registered volume off the list, which would otherwise keep a dangling pointer.
Volume::~Volume() { OnDisable(); }

void Volume::SetSharedProfile(std::shared_ptr<VolumeProfile> profile) {
  profile_ = std::move(profile);
  ownsProfile_ = false;
}

VolumeProfile* Volume::profile() {
  if (!ownsProfile_) {
    profile_ = profile_ ? std::make_shared<VolumeProfile>(*profile_) : std::make_shared<VolumeProfile>();
    ownsProfile_ = true;
  }
  return profile_.get();
}

float Volume::InfluenceAt(Vec2 position) const {
  // A NaN or infinite weight counts as 0.
  float w = std::isfinite(weight) ? Mathf::Clamp01(weight) : 0.0f;
  if (isGlobal || w == 0) return w;
  for (Collider2D* c : GetComponents<Collider2D>())
    if (c->isActiveAndEnabled() && c->OverlapPoint(position)) return w;
  return 0.0f;
}

std::vector<Volume*> Volume::activeVolumes() {
  std::vector<Volume*> out = Registry();
  // Priorities 1, 0, 0 enabled in that order come out as second, third, first.
  std::stable_sort(out.begin(), out.end(), [](const Volume* a, const Volume* b) {
    if (a->priority != b->priority) return a->priority < b->priority;
    return a->enabledOrder_ < b->enabledOrder_;
  });
  return out;
}

void Volume::OnEnable() {
  if (registered_) return;
  Registry().push_back(this);
  registered_ = true;
  // A volume enabled again gets a higher number and so moves behind its equals.
  enabledOrder_ = ++gEnableCount;
  PostProcessPass::Install();
}

void Volume::OnDisable() {
  if (!registered_) return;
  std::erase(Registry(), this);
  registered_ = false;
}

}  // namespace engine
