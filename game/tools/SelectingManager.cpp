#include "game/tools/SelectingManager.h"

#include <algorithm>

#include "engine/object/Runtime.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

namespace {
// The lists outlive scenes and tests; a reset engine starts with none.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  SelectingManager::units.clear();
  SelectingManager::selectedObjects.clear();
  SelectingManager::instance = nullptr;
  SelectingManager::canWork = true;
}, true);
}  // namespace

void SelectingManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SelectingManager::Remove(std::vector<engine::Ref<PhysicalBehaviour>>& list, const PhysicalBehaviour* item) {
  // Dead entries go too: nothing can select a destroyed object.
  std::erase_if(list, [&](const engine::Ref<PhysicalBehaviour>& r) { return !r || r.get() == item; });
}

}  // namespace game
