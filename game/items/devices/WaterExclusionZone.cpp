/*
 * Keeps one shared count per object of its colliders lying in zones, and treats an object as
 * excluded while its id has an entry. Each zone lists the colliders it counted, so that a
 * decrement follows when a collider leaves, when it vanishes or when the zone is disabled. An
 * entry is erased once its count falls to zero, because the lookup tests only for presence.
 */
#include "game/items/devices/WaterExclusionZone.h"

#include "engine/object/Runtime.h"
#include "game/core/GlobalVars.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

namespace {
// The counters outlive scenes, but not a reset of the whole runtime.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { WaterExclusionZone::Counters.clear(); }, true);
}  // namespace

void WaterExclusionZone::Start() {
  if (GlobalVars::Instance() && GlobalVars::Instance()->isMapHasLava && defaultSpriteMask)
    defaultSpriteMask->SetEnabled(true);
}

// A collider removed while inside sends no exit that names it.
void WaterExclusionZone::FixedUpdate() { DropVanished(); }

void WaterExclusionZone::OnDisable() {
  while (!inside_.empty()) Release(inside_.size() - 1);
}

void WaterExclusionZone::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || other->isTrigger() || other->GetComponent<WaterExclusionZone>()) return;
  auto* pb = other->GetComponent<PhysicalBehaviour>();
  if (!pb) return;
  for (const Inside& entry : inside_)
    if (entry.collider.get() == other) return;
  inside_.push_back({other, pb->GetInstanceID()});
  ++Counters[pb->GetInstanceID()];
}

void WaterExclusionZone::OnTriggerExit2D(engine::Collider2D* other) {
  if (!other) {
    DropVanished();
    return;
  }
  if (other->isTrigger()) return;
  for (size_t i = 0; i < inside_.size(); ++i)
    if (inside_[i].collider.get() == other) {
      Release(i);
      return;
    }
}

void WaterExclusionZone::Release(size_t index) {
  auto it = Counters.find(inside_[index].body);
  // A runtime reset clears the counters while a zone may still hold entries, so the id may be
  // missing here.
  if (it != Counters.end() && --it->second <= 0) Counters.erase(it);
  inside_[index] = inside_.back();
  inside_.pop_back();
}

void WaterExclusionZone::DropVanished() {
  // Walks from the back, because Release moves the last entry into the freed slot and that entry
  // has already been checked.
  for (size_t i = inside_.size(); i-- > 0;)
    if (!inside_[i].collider || !engine::Object::IsLiveId(inside_[i].body)) Release(i);
}

bool WaterExclusionZone::IsExcluded(const PhysicalBehaviour* pb) {
  return pb && Counters.contains(pb->GetInstanceID());
}

}  // namespace game
