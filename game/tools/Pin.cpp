#include "game/tools/Pin.h"

#include "game/core/ActionManager.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

void Pin::OnDestroy() {
  if (PhysicalBehaviour* object = connectedBehaviour.get())
    std::erase_if(object->connectedPins, [&](const engine::Ref<Pin>& p) { return p.get() == this; });
  if (ActionManager* registry = ActionManager::Instance()) {
    std::erase_if(registry->createdPins, [&](const engine::Ref<Pin>& p) { return p.get() == this; });
    registry->RemoveFromHash(gameObject());
  }
}

}  // namespace game
