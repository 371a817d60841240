/*
 * Builds the spawn menu's cells and switches its pages. Awake makes the catalogue cells; Start
 * then makes the mod cells, either from ModDatabase's preloaded records or by reading the mod
 * files itself. Both routes meet in InitializeModItem, which picks the page, fills the cell and
 * registers the mod, while LoadModPack feeds it the members of a pack. Both kinds of cell are
 * collected in spawnedCells, which FlipCells and RemoveModItem work from.
 */
#include "game/scene/Inventory.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/io/Record.h"
#include "engine/object/Runtime.h"
#include "engine/object/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/FileLimits.h"
#include "game/core/ModFolder.h"
#include "game/core/Settings.h"
#include "game/core/Utility.h"
#include "game/scene/CustomCategoryLoader.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/ModDatabase.h"
#include "game/scene/WorkshopWindow.h"
#include "game/tools/DragCell.h"
#include "game/tools/ItemCell.h"

namespace game {

namespace {
constexpr const char* kLoadingModsText = "Loading mods...";
// The constant exists for its initialiser, which subscribes once at program start; the comma
// expression gives it the value true. The handler clears static pointers that would otherwise
// outlast the objects they point to.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  Inventory::Instance = nullptr;
  SpawnMenu::active = nullptr;
  ItemLookup::active = nullptr;
}, true);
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
  SpawnMenu::active = this;
  ItemLookup::active = this;
  for (const ItemData::Ptr& item : spawnableItems) InitializeItem(item);
}

// Start comes with the first frame after creation: the catalogue cells have been drawn
// once when the mod cells begin.
void Inventory::Start() { StartCoroutine(StartUp()); }

engine::Routine Inventory::StartUp() {
  ModDatabase* cache = ModDatabase::Instance;
  if (cache && cache->IsModCacheReady()) {
    co_await CreateModUIFromCache();
  } else if (cache) {
    // Nothing waits here for the cache: the routine runs on to its end, and the cells come later
    // through CreateModUIFromCacheCallback.
    SetLoadingText(kLoadingModsText);
    // The handler holds a Ref instead of a bare this, so an event raised after the menu is gone
    // does nothing.
    engine::Ref<Inventory> self(this);
    modsReadyListener_ = cache->OnModsReady += [self] {
      if (self) self->CreateModUIFromCacheCallback();
    };
  } else if (Settings::isSmoothModsLoading) {
    co_await LoadModsAsync();
  } else {
    LoadModsSync();
  }
  co_await engine::wait::NextFrame();
  // While the cache is still not ready, the loading text must stay; CreateModUIFromCache clears it
  // when the cells are done.
  if (ModDatabase::Instance && ModDatabase::Instance->IsModCacheReady()) SetLoadingText("");
}

void Inventory::OpenWorkshop() {
  if (WorkshopWindow* workshop = WorkshopWindow::active) workshop->SetWorkshopActive(true);
}

// Each pointer is cleared only if it still names this menu, because the Awake of another one may
// already have replaced it. The listener is removed in case the menu goes before the mods were
// ready.
void Inventory::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  if (SpawnMenu::active == this) SpawnMenu::active = nullptr;
  if (ItemLookup::active == this) ItemLookup::active = nullptr;
  if (modsReadyListener_ && ModDatabase::Instance) ModDatabase::Instance->OnModsReady.Remove(*modsReadyListener_);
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

// Returns the new cell, or null when there is no item, template or page. The cell is switched on
// last, so a locked item leaves early with its cell as the template made it.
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
    // Items already unlocked are entered too. If an id occurs twice, try_emplace keeps the first
    // cell, and that is the one UnlockItem switches on.
    lockedItems.try_emplace(itemData->itemId, drag);
    if (!IsItemUnlocked(itemData->itemId)) return drag;
  }
  cell->SetActive(true);
  return drag;
}

// The key's presence is what counts; its value is not read.
bool Inventory::IsItemUnlocked(int id) { return engine::Prefs::HasKey(UnlockedPrefsKey + std::to_string(id)); }

// Only ids that InitializeItem entered as locked are handled, so any other id writes no key. If
// the cell itself is gone, the unlock is still stored.
void Inventory::UnlockItem(int id) {
  auto it = lockedItems.find(id);
  if (it == lockedItems.end()) return;
  if (DragCell* cell = it->second.get()) cell->gameObject()->SetActive(true);
  engine::Prefs::SetInt(UnlockedPrefsKey + std::to_string(id), 1);
  // An unlock is earned once (a photo, a boss); written now, a crash cannot take it back.
  if (engine::Status saved = engine::Prefs::Save(); !saved) engine::Log::Error("Inventory: " + saved.error());
}

// Null both for an unknown id and for an item that names no prefab, so callers need a single
// check.
engine::GameObject* Inventory::GetItemById(int id) const {
  ItemData::Ptr data = GetDataByID(id);
  if (!data) return nullptr;
  return data->prefab.empty() ? nullptr : engine::Templates::Get(data->prefab);
}

// If two items share an id, the earlier one in the list is returned.
ItemData::Ptr Inventory::GetDataByID(int id) const {
  for (const ItemData::Ptr& item : spawnableItems)
    if (item && item->itemId == id) return item;
  return nullptr;
}

// Looks at the numbered pages only, so the result is null while just a custom category is open. If
// several were active, the last would be returned.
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
  // Closing comes before the range check, so a bad id leaves every page closed rather than the old
  // one showing.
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
    // Negating x mirrors the picture, and a second call turns it back: 2 becomes -2, then 2 again.
    // Cells without a picture were skipped above.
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
  // Read before the copy is made, so that the new page can be put at the place the template had
  // among its siblings.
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
    // The handler keeps the name rather than the page and looks it up in customCategories on each
    // press.
    press->onClick += [self, name] {
      if (self) self->OpenCustomCategory(name);
    };
  }
  // The page stays hidden until its button, shown from now on, is pressed.
  page->SetActive(false);
  button->SetActive(true);
  return page;
}

// Tries the scrolling layout first, then a plain content child, and falls back to the page itself,
// so only a null page gives null.
engine::Transform* Inventory::ContentOf(engine::GameObject* page) {
  if (!page) return nullptr;
  if (engine::Transform* content = page->transform()->Find("Viewport/Content")) return content;
  if (engine::Transform* content = page->transform()->Find("Content")) return content;
  return page->transform();
}

void Inventory::SetLoadingText(const std::string& text) {
  if (loadingText) loadingText->text = text;
}

namespace {

// A folder that cannot be listed counts as one without mods.
std::vector<std::string> ListModFiles() {
  auto files = engine::Files::List(ModFolder::path(), std::string("*") + ModFolder::ending);
  return files ? *files : std::vector<std::string>{};
}

// The name a mod cell is found again by: the file's own name, without folder or ending.
std::string BareModName(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Null when the bytes give no texture. Mod data may hold a pixels-per-unit of 0 or less, which is
// raised to 1.
std::shared_ptr<engine::Sprite> DecodeSprite(std::span<const uint8_t> bytes, int textureSize, int pixelsPerUnit) {
  auto texture = Utility::CreateTextureFromBytes(bytes, textureSize);
  if (!texture) return nullptr;
  return Utility::CreateSpriteFromTexture(*texture, std::max(1, pixelsPerUnit), false);
}

constexpr int kModIconSize = 512;
constexpr int kModIconPixelsPerUnit = 100;
// Readers that build many cells pause a frame after this many.
constexpr int kCellsPerFrame = 10;

std::shared_ptr<engine::Sprite> IconSprite(const ModItemData& mod) {
  return mod.icon.empty() ? nullptr : DecodeSprite(mod.icon, kModIconSize, kModIconPixelsPerUnit);
}


}  // namespace

// Reads every file within one call, without giving up a frame in between; LoadModsAsync is the
// spread-out counterpart.
void Inventory::LoadModsSync() {
  if (engine::Files::IsDirectory(ModFolder::path())) {
    std::vector<std::string> files = ListModFiles();
    int total = static_cast<int>(files.size());
    for (int i = 0; i < total; ++i) LoadSingle(files[static_cast<size_t>(i)], i + 1, total, false);
  }
  SetLoadingText("");
}

engine::Routine Inventory::LoadModsAsync() {
  if (!engine::Files::IsDirectory(ModFolder::path())) {
    SetLoadingText("");
    co_return;
  }
  std::vector<std::string> files = ListModFiles();
  int total = static_cast<int>(files.size());
  for (int i = 0; i < total; ++i) {
    LoadSingle(files[static_cast<size_t>(i)], i + 1, total, false);
    // A delay of 0 or less still gives up one frame per file, so the loop never runs through in a
    // single frame.
    if (delayBetweenLoads > 0)
      co_await engine::wait::SecondsRealtime(delayBetweenLoads);
    else
      co_await engine::wait::NextFrame();
  }
  SetLoadingText("");
}

// Handles one file from disk. A failure is logged and ends only this file, so the calling loop
// goes on with the next; an empty file is passed over silently. The index is counted from 1 for
// the text, as in "(1/3)".
void Inventory::LoadSingle(const std::string& filePath, int index, int total, bool isAsync) {
  (void)isAsync;
  auto fail = [&](const std::string& message) {
    engine::Log::Warning("Error in LoadSingle(\"" + filePath + "\"): " + message);
  };
  auto text = engine::Files::ReadText(filePath, FileLimits::kModBytes);
  if (!text) return fail(text.error());
  if (text->empty()) return;
  auto record = engine::Records::FromJson<ModItemData>(*text);
  if (!record) return fail(record.error());
  SetLoadingText("Loading Mods: " + record->name + " (" + std::to_string(index) + "/" + std::to_string(total) + ")");
  if (record->IsPack()) {
    // The last argument is false because the record came from disk, which makes the cell code
    // enter it in ModDatabase.
    LoadModPack(*record, filePath, false, false);
    return;
  }
  if (engine::Status status = InitializeModItem(*record, filePath, false, std::nullopt, nullptr, -1, false); !status)
    fail(status.error());
}

void Inventory::CreateModUIFromCacheCallback() {
  // Unsubscribing before the cells are built keeps a second ready event from making them twice.
  // The reset below also tells OnDestroy that there is nothing left to remove.
  if (modsReadyListener_ && ModDatabase::Instance) ModDatabase::Instance->OnModsReady.Remove(*modsReadyListener_);
  modsReadyListener_.reset();
  StartCoroutine(CreateModUIFromCache());
}

engine::Routine Inventory::CreateModUIFromCache() {
  if (!ModDatabase::Instance) co_return;
  // A copy: the cache may change while the cells are built over several frames.
  std::vector<ModDatabase::PreloadedFile> files = ModDatabase::Instance->GetPreloadedFiles();
  int counter = 0;
  for (const auto& [record, path] : files) {
    if (record.IsPack()) {
      LoadModPack(record, path, false, true);
    } else if (engine::Status status = InitializeModItem(record, path, false, std::nullopt, nullptr, -1, true);
               !status) {
      engine::Log::Warning("Failed to create UI for mod '" + record.name + "': " + status.error());
    }
    // With 25 files this pauses after the 10th and the 20th. A pack counts as one file however
    // many cells it makes, and files that failed count as well.
    if (++counter % kCellsPerFrame == 0) co_await engine::wait::NextFrame();
  }
  SetLoadingText("");
}

// Chooses the cell's picture in a fixed order: the cached sprite, the mod's icon, its first
// texture, then none. Decoding is thus skipped when the cache has the sprite. An icon that fails
// to decode gives null and does not fall through to the texture.
std::shared_ptr<engine::Sprite> Inventory::ModPicture(const ModItemData& mod, bool fromCache) const {
  std::shared_ptr<engine::Sprite> sprite;
  ModDatabase* cache = ModDatabase::Instance;
  // A blank uuid cannot serve as a key. The call's result is not needed, since the sprite stays
  // null when nothing was filled in.
  if (fromCache && cache && !ModDatabase::IsBlank(mod.uuid)) cache->TryGetCachedSprite(mod.uuid, sprite);
  if (sprite) return sprite;
  if (!mod.icon.empty()) return IconSprite(mod);
  if (!mod.textures.empty())
    return DecodeSprite(mod.textures.front().bytes, ModFolder::textureSize, mod.textures.front().pixelsPerUnit);
  return nullptr;
}

// Tests whether a mod could be used, without making a cell. A pack is checked member by member,
// nested packs included, and the first unusable member fails the whole pack.
engine::Status Inventory::CheckMod(const ModItemData& mod) {
  if (mod.IsPack()) {
    for (const ModItemData& member : mod.combinedMods)
      if (engine::Status usable = CheckMod(member); !usable) return usable;
    return engine::Status::Ok();
  }
  // The open spawn menu's items where there is one, the catalogue elsewhere.
  engine::GameObject* original = Instance ? Instance->GetItemById(mod.templatedID) : nullptr;
  if (!original)
    if (ItemData::Ptr item = ItemCatalogue::Find(mod.templatedID); item && !item->prefab.empty())
      original = engine::Templates::Get(item->prefab);
  if (!original)
    return engine::Status::Fail("Mod '" + mod.name + "' has unknown template ID " + std::to_string(mod.templatedID) +
                                ".");
  // The limit is the last category of the enum, because no menu need be open here.
  // InitializeModItem checks against the pages it really has.
  if (mod.category < 0 || mod.category > static_cast<int32_t>(ItemCategory::Contraption))
    return engine::Status::Fail("Mod '" + mod.name + "' has the category " + std::to_string(mod.category) +
                                ", which has no page");
  return engine::Status::Ok();
}

// Makes and registers the cell of one mod. Every check that can fail comes before the cell is
// instantiated, so a failed status leaves no half-built cell behind.
engine::Status Inventory::InitializeModItem(const ModItemData& mod, const std::string& path, bool isPack,
                                            const std::optional<ModItemData>& packData,
                                            const std::vector<engine::GameObject*>* dividers, int modListSibling,
                                            bool fromCache) {
  (void)packData;
  (void)dividers;
  (void)modListSibling;
  if (mod.IsPack()) {
    LoadModPack(mod, path, false, fromCache);
    // Ok even if members failed, since LoadModPack logs those itself.
    return engine::Status::Ok();
  }
  engine::GameObject* original = GetItemById(mod.templatedID);
  if (!original)
    return engine::Status::Fail("Mod '" + mod.name + "' has unknown template ID " + std::to_string(mod.templatedID) +
                                ".");
  // The category is used as a position in inventoryCategories: with five pages, 0 to 4 pass.
  // ParentFor instead compares each page's itemCategory.
  if (mod.category < 0 || mod.category >= static_cast<int32_t>(inventoryCategories.size()))
    return engine::Status::Fail("Mod '" + mod.name + "' has the category " + std::to_string(mod.category) +
                                ", which has no page");
  if (!template_) return engine::Status::Fail("Inventory: no cell template");
  engine::Transform* parent = inventoryCategories[static_cast<size_t>(mod.category)].itemContent.get();
  std::shared_ptr<engine::Sprite> sprite = ModPicture(mod, fromCache);
  // A custom category takes the place of the numbered page, but only if its page exists; otherwise
  // the parent chosen above stays. The sprite is made before this because the first mod of a
  // category also gives its button the picture.
  if (!ModDatabase::IsBlank(mod.customCategory) && CustomCategoryLoader::Instance) {
    engine::GameObject* page = CustomCategoryLoader::Instance->TryAddCategory(mod.customCategory, nullptr, mod, sprite);
    if (page) parent = ContentOf(page);
    if (itemEditor) itemEditor->LoadCustomCategories();
  }
  if (!parent) return engine::Status::Fail("Mod '" + mod.name + "': its page has no content");

  engine::GameObject* cell = engine::Instantiate(template_.get(), parent);
  auto* view = cell->GetComponent<ItemCell>();
  if (view) {
    if (view->image) view->image->sprite = sprite;
    if (view->nameText) view->nameText->text = mod.name;
  }
  auto* drag = cell->AddComponent<DragCell>();
  drag->isMod = true;
  drag->modItemData = mod;
  drag->modTemplate = original;
  // With both an icon and a texture, the cell's picture need not be the texture, so the texture's
  // bytes travel along undecoded. In the other cases the cell's own picture is handed over.
  if (!mod.icon.empty() && !mod.textures.empty()) {
    drag->modSpriteBytes = mod.textures.front().bytes;
    drag->modSpritePPU = mod.textures.front().pixelsPerUnit;
  } else {
    drag->createdModSprite = sprite;
  }
  std::string bareName = BareModName(path);
  // All members of a pack share one path, so each goes by its own name, while a single mod goes by
  // its file's. RemoveModItem searches for this value.
  drag->modFileName = isPack ? mod.name : bareName;
  if (view && view->image) drag->image = view->image->transform();
  spawnedCells.push_back(drag);
  // Pack members reach the editor's list through LoadModPack, which knows their dividers.
  if (itemEditor && !isPack) itemEditor->ListSingleMod(mod, sprite, path, modListSibling);
  // A hidden mod still has its cell and is still registered below; it is just not switched on.
  if (!mod.hideFromSpawn) cell->SetActive(true);

  if (ModDatabase* cache = ModDatabase::Instance) {
    // Records from the cache are already in it, so only those read from disk are added. A pack
    // member adds its sprite but no file, because LoadModPack entered the pack as a whole.
    if (!fromCache) {
      if (!ModDatabase::IsBlank(mod.uuid)) cache->CacheSprite(mod.uuid, sprite);
      if (!isPack) cache->AddPreloadedFile(mod, path);
    }
    cache->RegisterModData(mod, bareName);
  }
  return engine::Status::Ok();
}

// Enters the pack's file once, lists it in the editor, then makes one cell per member. With
// onlyForEditor it stops after the editor's list and leaves cells and cache alone.
void Inventory::LoadModPack(const ModItemData& data, const std::string& path, bool onlyForEditor, bool fromCache) {
  ModDatabase* cache = ModDatabase::Instance;
  if (!onlyForEditor && !fromCache && cache) cache->AddPreloadedFile(data, path);
  std::vector<engine::GameObject*> dividers;
  if (itemEditor)
    for (auto& divider : itemEditor->ListPack(data, path)) dividers.push_back(divider.get());
  if (onlyForEditor) return;
  for (const ModItemData& member : data.combinedMods) {
    // Passing true for isPack names the cell after the member and keeps it from being listed again
    // as a single mod. One failed member does not stop the rest.
    engine::Status status = InitializeModItem(member, path, true, data, &dividers, -1, fromCache);
    if (!status) engine::Log::Warning("Failed to create UI for packed mod '" + member.name + "': " + status.error());
  }
}

// Removes the first cell whose modFileName equals the installed mod's name or, without installed
// data, the bare file name: "a/rocket.x" looks for "rocket". Without a match nothing changes.
void Inventory::RemoveModItem(const std::string& path, const std::optional<ModItemData>& installedData) {
  std::string name = installedData ? installedData->name : BareModName(path);
  auto it = std::find_if(spawnedCells.begin(), spawnedCells.end(), [&](const engine::Ref<DragCell>& cell) {
    return cell && cell->modFileName == name;
  });
  if (it == spawnedCells.end()) return;
  DragCell* cell = it->get();
  if (ModDatabase* cache = ModDatabase::Instance) {
    // Both calls read the mod's data out of the cell, so they must come before it is destroyed.
    cache->UnregisterModData(cell->modItemData);
    cache->RemoveCachedSprite(cell->modItemData.uuid);
  }
  engine::Object::Destroy(cell->gameObject());
  spawnedCells.erase(it);
}

}  // namespace game
