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

void WaterExclusionZone::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || other->isTrigger() || other->GetComponent<WaterExclusionZone>()) return;
  auto* pb = other->GetComponent<PhysicalBehaviour>();
  if (pb) ++Counters[pb];
}

void WaterExclusionZone::OnTriggerExit2D(engine::Collider2D* other) {
  if (!other || other->isTrigger()) return;
  auto it = Counters.find(other->GetComponent<PhysicalBehaviour>());
  if (it == Counters.end()) return;
  if (--it->second <= 0) Counters.erase(it);
}

bool WaterExclusionZone::IsExcluded(const PhysicalBehaviour* pb) { return pb && Counters.contains(pb); }

}  // namespace game
