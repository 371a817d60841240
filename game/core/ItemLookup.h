#pragma once
#include "engine/object/GameObject.h"

namespace game {

// An item's template by its catalogue id, for the items below the spawn menu that holds
// the catalogue. Inventory (game/scene) derives from it and sets `active` while it lives.
class ItemLookup {
 public:
  static inline ItemLookup* active = nullptr;

  virtual ~ItemLookup() = default;

  virtual engine::GameObject* GetItemById(int id) const = 0;
};

}  // namespace game
