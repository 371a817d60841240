#include "game/core/HeatManager.h"

#include <algorithm>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"

namespace game {

namespace {
engine::Ref<HeatManager> gInstance;
}  // namespace

HeatManager* HeatManager::Instance() { return gInstance.get(); }

void HeatManager::Reflect(engine::ComponentType& t) { t.Op("TickAllHeat", &HeatManager::TickAllHeat); }

void HeatManager::Awake() {
  if (HeatManager* other = gInstance.get(); other && other != this && !other->IsDestroyRequested()) {
    engine::Object::Destroy(gameObject());
    return;
  }
  gInstance = this;
  InvokeRepeating("TickAllHeat", TickInterval, TickInterval);
}

void HeatManager::OnDestroy() {
  if (gInstance.get() == this) gInstance = nullptr;
}

// By id: ids are never reused, so an entry with a live object's id is that object, and the
// list is searched without looking each entry up. Objects near a fire join and leave it
// tick after tick.
std::vector<engine::Ref<PhysicalBehaviour>>::iterator HeatManager::Find(const PhysicalBehaviour* physical) {
  engine::InstanceId id = physical->GetInstanceID();
  return std::find_if(heatedObjects.begin(), heatedObjects.end(),
                      [id](const engine::Ref<PhysicalBehaviour>& r) { return r.id() == id; });
}

void HeatManager::Register(PhysicalBehaviour* physical) {
  if (!physical) return;
  if (Find(physical) == heatedObjects.end()) heatedObjects.emplace_back(physical);
}

void HeatManager::Unregister(PhysicalBehaviour* physical) {
  if (!physical) return;
  auto it = Find(physical);
  if (it != heatedObjects.end()) heatedObjects.erase(it);
}

// Backwards, by index: an object that leaves the list in its own cooling step takes only
// entries already stepped with it, and neighbours heated during the walk are appended
// behind it, so they first step in the next tick.
void HeatManager::TickAllHeat() {
  for (size_t i = heatedObjects.size(); i-- > 0;) {
    if (i >= heatedObjects.size()) continue;
    PhysicalBehaviour* physical = heatedObjects[i].get();
    if (!physical) {
      heatedObjects.erase(heatedObjects.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    physical->HeatTransferTick(TickInterval);
    physical->CoolDownTick(TickInterval);
  }
}

}  // namespace game
