#pragma once
#include <cstdint>
#include <vector>

#include "game/core/ItemData.h"

namespace game {

// The built-in catalogue: every ItemData the game's content defines, in the order it was
// added. Game code finds items here by id; content fills it once at start-up.
class ItemCatalogue {
 public:
  // False (with an error) for a null entry or an id already taken: saved scenes find
  // items by id, so two items must never share one.
  static bool Add(ItemData::Ptr item);
  static const std::vector<ItemData::Ptr>& Items();
  // Null when no item has the id.
  static ItemData::Ptr Find(int32_t itemId);
  static void Clear();
};

}  // namespace game
