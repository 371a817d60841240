#include "game/scene/Inventory.h"

#include "engine/base/Log.h"
#include "engine/io/Prefs.h"
#include "engine/object/Runtime.h"
#include "engine/object/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/online/WorkshopStateManager.h"
#include "game/tools/DragCell.h"
#include "game/tools/ItemCell.h"

namespace game {

namespace {
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { Inventory::Instance = nullptr; }, true);
}  // namespace

void Inventory::Reflect(engine::ComponentType& t) {
  t.Op("OpenPage", &Inventory::OpenPage);
  t.Op("ClosePages", &Inventory::ClosePages);
  t.Op("OpenWorkshop", &Inventory::OpenWorkshop);
}

// The catalogue cells are all made at once, at creation, so that a scene's first frame
// already shows them.
void Inventory::Awake() {
  Instance = this;
  for (const ItemData::Ptr& item : spawnableItems) InitializeItem(item);
}

void Inventory::OpenWorkshop() {
  if (WorkshopStateManager* workshop = WorkshopStateManager::Instance) workshop->SetWorkshopActive(true);
}

void Inventory::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

engine::Transform* Inventory::ParentFor(const ItemData& itemData) const {
  if (inventoryCategories.empty()) return nullptr;
  // An item whose category has no page lands on the first page object, outside its
  // content container; with several pages of one category the last one wins.
  engine::Transform* parent = inventoryCategories.front().itemPage.get();
  for (const InventoryCategory& category : inventoryCategories)
    if (category.itemCategory == itemData.itemCategory) parent = category.itemContent.get();
  return parent;
}

DragCell* Inventory::InitializeItem(const ItemData::Ptr& itemData) {
  if (!itemData) return nullptr;
  engine::Transform* parent = ParentFor(*itemData);
  if (!template_ || !parent) {
    engine::Log::Error("Inventory: no cell template or page for item '" + itemData->itemName + "'");
    return nullptr;
  }
  engine::GameObject* cell = engine::Instantiate(template_.get(), parent);
  auto* view = cell->GetComponent<ItemCell>();
  if (view) {
    if (view->image) view->image->sprite = itemData->itemIcon;
    if (view->nameText) view->nameText->text = itemData->itemName;
  }
  auto* drag = cell->AddComponent<DragCell>();
  drag->itemData = itemData;
  if (view && view->image) drag->image = view->image->transform();
  spawnedCells.push_back(drag);
  if (itemData->isLocked) {
    lockedItems.try_emplace(itemData->itemId, drag);
    if (!IsItemUnlocked(itemData->itemId)) return drag;
  }
  cell->SetActive(true);
  return drag;
}

bool Inventory::IsItemUnlocked(int id) { return engine::Prefs::HasKey(UnlockedPrefsKey + std::to_string(id)); }

void Inventory::UnlockItem(int id) {
  auto it = lockedItems.find(id);
  if (it == lockedItems.end()) return;
  if (DragCell* cell = it->second.get()) cell->gameObject()->SetActive(true);
  engine::Prefs::SetInt(UnlockedPrefsKey + std::to_string(id), 1);
  // An unlock is earned once (a photo, a boss); written now, a crash cannot take it back.
  if (engine::Status saved = engine::Prefs::Save(); !saved) engine::Log::Error("Inventory: " + saved.error());
}

engine::GameObject* Inventory::GetItemById(int id) const {
  ItemData::Ptr data = GetDataByID(id);
  if (!data) return nullptr;
  return data->prefab.empty() ? nullptr : engine::Templates::Get(data->prefab);
}

ItemData::Ptr Inventory::GetDataByID(int id) const {
  for (const ItemData::Ptr& item : spawnableItems)
    if (item && item->itemId == id) return item;
  return nullptr;
}

engine::GameObject* Inventory::currentPage() const {
  engine::GameObject* shown = nullptr;
  for (const InventoryCategory& category : inventoryCategories)
    if (category.itemPage && category.itemPage->gameObject()->activeSelf()) shown = category.itemPage->gameObject();
  return shown;
}

void Inventory::ClosePages() {
  for (const InventoryCategory& category : inventoryCategories)
    if (category.itemPage) category.itemPage->gameObject()->SetActive(false);
  for (auto& [name, page] : customCategories)
    if (page) page->SetActive(false);
}

void Inventory::OpenPage(int id) {
  ClosePages();
  if (inventorySearch) inventorySearch->CloseSearchPage();
  if (id < 0 || id >= static_cast<int>(inventoryCategories.size())) {
    engine::Log::Error("Inventory: no page " + std::to_string(id));
    return;
  }
  if (engine::Transform* page = inventoryCategories[id].itemPage.get()) page->gameObject()->SetActive(true);
}

void Inventory::OpenCustomCategory(const std::string& categoryName) {
  ClosePages();
  if (inventorySearch) inventorySearch->CloseSearchPage();
  auto it = customCategories.find(categoryName);
  if (it != customCategories.end() && it->second) it->second->SetActive(true);
}

void Inventory::FlipCells() {
  for (const engine::Ref<DragCell>& cell : spawnedCells) {
    if (!cell || !cell->image) continue;
    engine::Vec3 s = cell->image->localScale();
    cell->image->SetLocalScale({-s.x, s.y, 0});
  }
  if (inventorySearch) inventorySearch->FlipSearchedItems();
}

engine::GameObject* Inventory::CreateCustomCategory(const std::optional<ModItemData>& itemData,
                                                    const std::shared_ptr<engine::Sprite>& sprite) {
  if (!customCategoryPrefab || !customCategoryButtonPrefab) {
    engine::Log::Error("Inventory: no custom category templates");
    return nullptr;
  }
  engine::Transform* pageTemplate = customCategoryPrefab->transform();
  int place = pageTemplate->GetSiblingIndex();
  engine::GameObject* page = engine::Instantiate(customCategoryPrefab.get(), pageTemplate->parent());
  page->transform()->SetSiblingIndex(place);
  engine::GameObject* button =
      engine::Instantiate(customCategoryButtonPrefab.get(), customCategoryButtonPrefab->transform()->parent());
  std::string name = itemData ? itemData->customCategory : std::string();
  if (!customCategories.try_emplace(name, page).second)
    engine::Log::Error("Inventory: custom category '" + name + "' already has a page");
  if (auto* picture = button->GetComponent<engine::Image>()) picture->sprite = sprite;
  if (auto* press = button->GetComponent<engine::Button>()) {
    engine::Ref<Inventory> self(this);
    press->onClick += [self, name] {
      if (self) self->OpenCustomCategory(name);
    };
  }
  page->SetActive(false);
  button->SetActive(true);
  return page;
}

engine::Transform* Inventory::ContentOf(engine::GameObject* page) {
  if (!page) return nullptr;
  if (engine::Transform* content = page->transform()->Find("Viewport/Content")) return content;
  if (engine::Transform* content = page->transform()->Find("Content")) return content;
  return page->transform();
}

}  // namespace game
