#include "game/tools/WireBehaviour.h"

#include "game/core/ActionManager.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

void WireBehaviour::OnDestroy() {
  if (PhysicalBehaviour* first = firstConnectionBehaviour.get())
    std::erase_if(first->connectedWires, [&](const engine::Ref<WireBehaviour>& w) { return w.get() == this; });
  if (ActionManager::Instance()) ActionManager::Instance()->RemoveFromHash(gameObject());
}

}  // namespace game
