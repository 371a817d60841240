#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Result.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/ItemCategory.h"
#include "game/core/ItemData.h"
#include "game/core/ItemLookup.h"
#include "game/scene/EditorModList.h"
#include "game/scene/InventorySearch.h"
#include "game/tools/DragCell.h"
#include "game/tools/SpawnMenu.h"

namespace game {


// The spawn menu of a game scene: one page per catalogue category, each a grid of cells
// the player drags into the world, locked items hidden until unlocked, and the
// catalogue lookups by item id for the rest of the game.
class Inventory : public engine::Behaviour, public SpawnMenu, public ItemLookup {
 public:
  // One built-in page: the category it holds, the page shown or hidden as a whole and
  // the container inside it that receives the cells.
  struct InventoryCategory {
    ItemCategory itemCategory = ItemCategory::Prop;
    engine::Ref<engine::Transform> itemPage;
    engine::Ref<engine::Transform> itemContent;
  };

  static inline Inventory* Instance = nullptr;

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
  // Only in scenes with the item editor, which keeps its own list of mods.
  engine::Ref<EditorModList> itemEditor;

  static constexpr const char* UnlockedPrefsKey = "UnlockedItem_";

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Mod cells. From the cache when there is one (ten files a frame), else from the mods
  // folder: all at once, or one file a step with a real-time pause between files.
  void LoadModsSync();
  engine::Routine LoadModsAsync();
  void LoadSingle(const std::string& filePath, int index, int total, bool isAsync);
  engine::Routine CreateModUIFromCache();
  void CreateModUIFromCacheCallback();
  // The cell of one mod, or of every member of a pack. `isPack` and `packData` say that
  // the mod is a member of that pack; `fromCache` that the record comes from the cache,
  // which then is not told about it. A failure changes nothing and is returned.
  engine::Status InitializeModItem(const ModItemData& modItemData, const std::string& path, bool isPack,
                                   const std::optional<ModItemData>& packData,
                                   const std::vector<engine::GameObject*>* dividers, int modListSibling,
                                   bool fromCache);
  void LoadModPack(const ModItemData& data, const std::string& path, bool onlyForEditor, bool fromCache);
  // Whether a spawn menu could list the mod (every member of a pack): its template is a
  // catalogue item and its category a page. Needs no inventory, so a file can be checked
  // before it is taken in wherever it arrives.
  static engine::Status CheckMod(const ModItemData& mod);
  // Removes the cell of the mod file at `path`, or of the pack member `installedData`.
  void RemoveModItem(const std::string& path, const std::optional<ModItemData>& installedData = std::nullopt);

  DragCell* InitializeItem(const ItemData::Ptr& itemData);
  static bool IsItemUnlocked(int id);
  void UnlockItem(int id) override;
  engine::GameObject* GetItemById(int id) const override;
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
  engine::Routine StartUp();
  std::shared_ptr<engine::Sprite> ModPicture(const ModItemData& modItemData, bool fromCache) const;
  void SetLoadingText(const std::string& text);
  std::optional<engine::ListenerId> modsReadyListener_;
};

}  // namespace game
