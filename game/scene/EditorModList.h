#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "game/core/ModItemData.h"

namespace game {

// The item editor's list of the player's mods, as the spawn menu fills it while it makes
// the mod cells. The editor (ItemEditor, game/editors) lies above the spawn menu: it
// derives from this class, and the editor's scene hands it to its inventory.
class EditorModList {
 public:
  virtual ~EditorModList() = default;

  // Fills the category dropdown again, after the spawn menu added a custom category.
  virtual void LoadCustomCategories() = 0;
  // One entry for a single mod; `siblingIndex` -1 leaves it last.
  virtual void ListSingleMod(const ModItemData& mod, const std::shared_ptr<engine::Sprite>& icon,
                             const std::string& path, int siblingIndex) = 0;
  // A pack's label and closing dividers with one entry per member between them. Returns
  // the two dividers.
  virtual std::vector<engine::Ref<engine::GameObject>> ListPack(const ModItemData& pack, const std::string& path) = 0;
};

}  // namespace game
