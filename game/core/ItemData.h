#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "game/core/ItemCategory.h"

namespace game {

// The definition of one built-in catalogue item, an asset held by shared_ptr.
// Templates are named: `prefab` and `dragPreview` are names in engine::Templates (empty
// for none), so an item definition never holds on to an object.
struct ItemData {
  // The definition's own name, which the inventory search finds it by; it may differ
  // from the displayed itemName (empty: the displayed name).
  std::string name;
  std::string prefab;
  std::string itemName;
  std::string itemDescriprion;
  std::shared_ptr<engine::Sprite> itemIcon;
  std::shared_ptr<engine::Sprite> dragIcon;
  std::string dragPreview;
  int32_t itemId = 0;
  ItemCategory itemCategory = ItemCategory::Prop;
  bool isLocked = false;

  using Ptr = std::shared_ptr<ItemData>;
};

}  // namespace game
