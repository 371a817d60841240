#include "game/tools/UnlockPhotographedItem.h"

#include "engine/object/ComponentRegistry.h"
#include "game/scene/Inventory.h"

namespace game {

void UnlockPhotographedItem::Reflect(engine::ComponentType& t) { t.Op("Unlock", &UnlockPhotographedItem::Unlock); }

void UnlockPhotographedItem::Unlock(int id) {
  if (Inventory::Instance) Inventory::Instance->UnlockItem(id);
}

}  // namespace game
