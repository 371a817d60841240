/*
 * Holds the item definitions in one list that Add extends after checking for duplicates and Find
 * scans from the front.
 */
#include "game/scene/ItemCatalogue.h"

#include <string>

#include "engine/base/Log.h"

namespace game {

namespace {
// The list is built on first use, so it exists even if Add runs during another file's static
// initialisation.
std::vector<ItemData::Ptr>& Entries() {
  static std::vector<ItemData::Ptr> items;
  return items;
}
}  // namespace

bool ItemCatalogue::Add(ItemData::Ptr item) {
  if (!item) {
    engine::Log::Error("ItemCatalogue: an empty item definition was left out");
    return false;
  }
  // The current owner is fetched, not just tested for, because the error names it.
  if (ItemData::Ptr taken = Find(item->itemId)) {
    engine::Log::Error("ItemCatalogue: \"" + item->itemName + "\" left out, its id " + std::to_string(item->itemId) +
                       " belongs to \"" + taken->itemName + "\"");
    return false;
  }
  Entries().push_back(std::move(item));
  return true;
}

const std::vector<ItemData::Ptr>& ItemCatalogue::Items() { return Entries(); }

ItemData::Ptr ItemCatalogue::Find(int32_t itemId) {
  for (const ItemData::Ptr& item : Entries())
    if (item->itemId == itemId) return item;
  return nullptr;
}

void ItemCatalogue::Clear() { Entries().clear(); }

}  // namespace game
