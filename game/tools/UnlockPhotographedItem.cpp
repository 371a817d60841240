/*
 * Passes an item id from a named operation to the active spawn menu; with none active, the request
 * is dropped.
 */
#include "game/tools/UnlockPhotographedItem.h"

#include "engine/object/ComponentRegistry.h"
#include "game/tools/SpawnMenu.h"

namespace game {

void UnlockPhotographedItem::Reflect(engine::ComponentType& t) { t.Op("Unlock", &UnlockPhotographedItem::Unlock); }

void UnlockPhotographedItem::Unlock(int id) {
  if (SpawnMenu::active) SpawnMenu::active->UnlockItem(id);
}

}  // namespace game
