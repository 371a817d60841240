#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/ItemData.h"
#include "game/scene/ItemCategory.h"
#include "game/scene/InventorySearch.h"
#include "game/tools/DragCell.h"

namespace game {


// The spawn menu of a game scene: one page per catalogue category, each a grid of cells
// the player drags into the world, locked items hidden until unlocked, and the
// catalogue lookups by item id for the rest of the game.
class Inventory : public engine::Behaviour {
 public:
  // One built-in page: the category it holds, the page shown or hidden as a whole and
  // the container inside it that receives the cells.
  struct InventoryCategory {
    ItemCategory itemCategory = ItemCategory::Prop;
    engine::Ref<engine::Transform> itemPage;
    engine::Ref<engine::Transform> itemContent;
  };

  static inline Inventory* Instance = nullptr;

  engine::Ref<engine::GameObject> draggedCell;
  std::vector<InventoryCategory> inventoryCategories;
  std::vector<ItemData::Ptr> spawnableItems;
  // The inactive cell template carrying an ItemCell; `template` itself is a keyword.
  engine::Ref<engine::GameObject> template_;
  engine::Ref<engine::GameObject> customCategoryPrefab;
  engine::Ref<engine::GameObject> customCategoryButtonPrefab;
  float delayBetweenLoads = 0.0f;
  engine::Ref<engine::Text> loadingText;
  std::vector<engine::Ref<DragCell>> spawnedCells;
  std::map<int, engine::Ref<DragCell>> lockedItems;
  std::map<std::string, engine::Ref<engine::GameObject>> customCategories;
  engine::Ref<InventorySearch> inventorySearch;

  static constexpr const char* UnlockedPrefsKey = "UnlockedItem_";

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void OnDestroy() override;

  DragCell* InitializeItem(const ItemData::Ptr& itemData);
  static bool IsItemUnlocked(int id);
  void UnlockItem(int id);
  engine::GameObject* GetItemById(int id) const;
  ItemData::Ptr GetDataByID(int id) const;
  engine::GameObject* currentPage() const;
  void ClosePages();
  void OpenPage(int id);
  void OpenCustomCategory(const std::string& categoryName);
  void FlipCells();
  // The spawn menu's workshop button; nothing in a run without the workshop window.
  void OpenWorkshop();
  // A page and a button for the mod's custom category; only through CustomCategoryLoader.
  engine::GameObject* CreateCustomCategory(const std::optional<ModItemData>& itemData,
                                           const std::shared_ptr<engine::Sprite>& sprite);
  // The container of a custom page that receives its cells: its "Viewport/Content" or
  // "Content", else the page itself.
  static engine::Transform* ContentOf(engine::GameObject* page);

 private:
  engine::Transform* ParentFor(const ItemData& itemData) const;
};

}  // namespace game
