/*
 * Fills the contraption page and keeps its cells in step with the cache, the inventory's cell list
 * and the saves folder. At start the cells come from the cache, at once or when it reports ready,
 * or from the files when there is no cache. Later additions, imports among them, go through
 * InitializeContraption, which replaces a cell of the same name and picks the new cell's place.
 * Each cell is listed both here and in the inventory, so removal has to clear both lists.
 */
#include "game/scene/ContraptionLoader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/object/Templates.h"
#include "engine/platform/Platform.h"
#include "game/core/DialogueManager.h"
#include "game/core/FileLimits.h"
#include "game/core/Utility.h"
#include "game/scene/ContraptionCell.h"
#include "game/scene/ContraptionSaving.h"
#include "game/scene/Inventory.h"
#include "game/scene/ModDatabase.h"
#include "game/scene/SpawnManager.h"
#include "game/tools/DragCell.h"

namespace game {

namespace {
// A 200 pixel wide icon makes a sprite 2 units wide.
constexpr int kIconPixelsPerUnit = 100;
constexpr int kCellsPerFrame = 10;

std::string Lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes of non-ASCII text can be.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Where a contraption of this name lives; a name that cannot be a file name there keeps
// the plain joined path, which then names no file.
std::string SavedPath(const std::string& name) {
  auto path = ContraptionSaving::FilePath(name);
  return path ? *path : ContraptionSaving::path() + name + ContraptionSaving::ending;
}

void ShowOk(const std::string& text) {
  // Without a dialogue manager the message is dropped.
  DialogueManager* dialogue = DialogueManager::Instance;
  if (!dialogue) return;
  dialogue->ConfigureButtons({}, {});
  dialogue->ShowDialogue(DialogueType::Information, text, true, false, "Ok", "", "");
}

}  // namespace

void ContraptionLoader::Start() {
  // Three cases: a ready cache is read now, a missing one is replaced by reading the files, and
  // one still loading is waited for through its event.
  ModDatabase* cache = ModDatabase::Instance;
  if (cache && cache->IsContraptionCacheReady()) {
    StartCoroutine(CreateContraptionUIFromCache());
  } else if (!cache) {
    StartCoroutine(LoadFilesAsync());
  } else {
    engine::Ref<ContraptionLoader> self(this);
    // Assignments group from the right, so the listener's id that += returns is what gets stored;
    // it is needed to unsubscribe later.
    contraptionsReadyListener_ = cache->OnContraptionsReady += [self] {
      if (self) self->CreateContraptionUIFromCacheCallback();
    };
  }
}

void ContraptionLoader::OnDestroy() {
  // Cleared only if it still points here, so a newer loader that has already registered stays
  // reachable.
  if (Instance == this) Instance = nullptr;
  if (contraptionsReadyListener_ && ModDatabase::Instance)
    ModDatabase::Instance->OnContraptionsReady.Remove(*contraptionsReadyListener_);
}

void ContraptionLoader::CreateContraptionUIFromCacheCallback() {
  // Unsubscribes before filling, so a second ready event cannot add every cell twice. The reset
  // below tells OnDestroy that nothing is left to remove.
  if (contraptionsReadyListener_ && ModDatabase::Instance)
    ModDatabase::Instance->OnContraptionsReady.Remove(*contraptionsReadyListener_);
  contraptionsReadyListener_.reset();
  StartCoroutine(CreateContraptionUIFromCache());
}

engine::Routine ContraptionLoader::CreateContraptionUIFromCache() {
  if (!ModDatabase::Instance) co_return;
  ModDatabase::ContraptionCursor cursor = ModDatabase::Instance->GetAllContraptions();
  ContraptionData data;
  ModDatabase::SpritePtr icon;
  int counter = 0;
  // The database is tested again on every turn because it can disappear while the routine waits
  // for a frame, and it must be tested before the cursor is used.
  while (ModDatabase::Instance && cursor.Next(data, icon)) {
    if (!template_ || !content)
      engine::Log::Warning("Failed to create UI for contraption '" + data.name + "': the page has no cell template");
    else
      InitializeContraptionFromCache(data, icon);
    // With 25 contraptions the routine pauses after the 10th and the 20th. Entries that got no
    // cell count too.
    if (++counter % kCellsPerFrame == 0) co_await engine::wait::NextFrame();
  }
}

// Builds a cell from the inactive template and leaves it inactive, so callers can set the icon
// before switching it on. Needs template_ and content, which callers check first.
DragCell* ContraptionLoader::MakeCell(const ContraptionData& data, const std::string& path) {
  engine::GameObject* made = engine::Instantiate(template_.get(), content.get());
  auto* cell = made->GetComponent<ContraptionCell>();
  if (!cell) cell = made->AddComponent<ContraptionCell>();
  if (cell->nameText) cell->nameText->text = data.name;
  cell->contraptionPath = path;
  // The data is held twice: the ContraptionCell's copy serves deleting and sharing, the DragCell's
  // copy is the one the name searches here compare.
  cell->currentData = data;
  auto* drag = made->AddComponent<DragCell>();
  drag->isContraption = true;
  drag->contraptionData = data;
  if (cell->image) drag->image = cell->image->transform();
  return drag;
}

void ContraptionLoader::InitializeContraptionFromCache(const ContraptionData& data,
                                                       const std::shared_ptr<engine::Sprite>& iconSprite) {
  // The cache gives no file path, so it is worked out from the name.
  DragCell* drag = MakeCell(data, SavedPath(data.name));
  auto* cell = drag->GetComponent<ContraptionCell>();
  if (iconSprite && cell->image) cell->image->sprite = iconSprite;
  drag->gameObject()->SetActive(true);
  // The inventory set on this component wins over the global one; Forget chooses in the same way,
  // so both work on the same list.
  if (Inventory* owner = inventory ? inventory.get() : Inventory::Instance) owner->spawnedCells.push_back(drag);
  loadedContraptions.push_back(drag);
}

engine::Routine ContraptionLoader::LoadFilesAsync() {
  // No saves folder simply means an empty page.
  if (!engine::Files::IsDirectory(ContraptionSaving::path())) co_return;
  auto files = engine::Files::List(ContraptionSaving::path(), std::string("*") + ContraptionSaving::ending);
  if (!files) co_return;
  for (const std::string& file : *files) {
    auto text = engine::Files::ReadText(file, FileLimits::kContraptionBytes);
    // A failed read is turned into a failed parse, so the warning below finds its reason in one
    // place.
    auto data = text ? ContraptionData::FromJson(*text) : engine::Result<ContraptionData>::Fail(text.error());
    // An empty file is passed over without a warning; an unreadable or malformed one is logged and
    // the loop goes on.
    if (data) InitializeContraption(*data, file, false, false);
    else if (!text || !text->empty()) engine::Log::Warning("The contraption " + file + " was not loaded: " + data.error());
    co_await engine::wait::NextFrame();
  }
}

void ContraptionLoader::InitializeContraption(const ContraptionData& data, const std::string& path,
                                              bool isLaterLoading, bool isCopy) {
  std::shared_ptr<engine::Sprite> icon;
  auto texture = Utility::LoadCompressedTexture(data.icon);
  // An unreadable icon does not stop the contraption: it is cached and gets its cell with a null
  // sprite.
  if (texture) icon = Utility::CreateSpriteFromTexture(*texture, kIconPixelsPerUnit, true);
  else engine::Log::Warning("Contraption '" + data.name + "' has no readable icon: " + texture.error());
  // Comes before the page check, so that the cache learns of the contraption even when no cell can
  // be made.
  if (ModDatabase::Instance) ModDatabase::Instance->StoreContraption(data, icon);
  if (!template_ || !content) return;

  DragCell* drag = MakeCell(data, path);
  auto* cell = drag->GetComponent<ContraptionCell>();
  if (cell->image) cell->image->sprite = icon;
  drag->gameObject()->SetActive(true);
  if (isLaterLoading) {
    bool found = false;
    int sibling = -1;
    // Must run before the new cell joins loadedContraptions, or the search could find the new cell
    // itself.
    RemoveIdentical(data.name, found, sibling);
    engine::Transform* tr = drag->transform();
    // The new cell starts as the last child. With 1 fixed child, 5 cells and 3 trailing children
    // its index is 9, and 9 - 3 = 6 puts it right behind the old cells. A copy takes place 1 even
    // if a cell of the same name was found.
    int place = isCopy ? kCopySibling : found ? sibling : tr->GetSiblingIndex() - kTrailingChildren;
    // A page with fewer fixed children than that still takes the cell.
    tr->SetSiblingIndex(std::max(0, place));
    if (SpawnManager::Instance && SpawnManager::Instance->isFlipped && drag->image) {
      // While the spawner is flipped, a cell added later gets its picture mirrored by negating the
      // x scale.
      engine::Vec3 s = drag->image->localScale();
      drag->image->SetLocalScale({-s.x, s.y, 0});
    }
  }
  if (Inventory* owner = inventory ? inventory.get() : Inventory::Instance) owner->spawnedCells.push_back(drag);
  loadedContraptions.push_back(drag);
}

// Takes the cell out of both lists without destroying it. Callers need their own pointer to it, as
// iterators and references into loadedContraptions are invalid afterwards.
void ContraptionLoader::Forget(DragCell* cell) {
  if (Inventory* owner = inventory ? inventory.get() : Inventory::Instance)
    std::erase_if(owner->spawnedCells, [cell](const engine::Ref<DragCell>& c) { return c.get() == cell; });
  std::erase_if(loadedContraptions, [cell](const engine::Ref<DragCell>& c) { return c.get() == cell; });
}

void ContraptionLoader::RemoveIdentical(const std::string& name, bool& isFinded, int& sibling) {
  isFinded = false;
  sibling = -1;
  std::string wanted = Lower(name);
  for (const engine::Ref<DragCell>& ref : loadedContraptions) {
    DragCell* cell = ref.get();
    if (!cell || Lower(cell->contraptionData.name) != wanted) continue;
    // Read while the old cell still has its place on the page, so the replacement can take it
    // over.
    sibling = cell->transform()->GetSiblingIndex();
    Destroy(cell->gameObject());
    Forget(cell);
    isFinded = true;
    // Has to leave the loop here: Forget changed the vector being walked. So one call removes one
    // cell at most.
    return;
  }
}

void ContraptionLoader::RemoveContraption(const ContraptionData& data) {
  // Compares the exact name, unlike RemoveIdentical, which ignores case. Without a match nothing
  // happens, and the cache entry stays as well.
  auto it = std::find_if(loadedContraptions.begin(), loadedContraptions.end(),
                         [&](const engine::Ref<DragCell>& c) { return c && c->contraptionData.name == data.name; });
  if (it == loadedContraptions.end()) return;
  // Taken out of the iterator before Forget makes it invalid.
  DragCell* cell = it->get();
  if (ModDatabase::Instance) ModDatabase::Instance->RemoveContraption(data.name);
  Forget(cell);
  // Comes last because data may belong to the very cell being destroyed, as it does when a cell
  // deletes itself.
  Destroy(cell->gameObject());
}

void ContraptionLoader::LoadSaveFiles() {
  engine::IFilePicker& picker = engine::Platform::FilePicker();
  if (picker.isBusy()) return;
  // The picker and the permission request answer later, when the loader may be gone.
  engine::Ref<ContraptionLoader> self(this);
  auto pick = [self, &picker] {
    engine::FilePickRequest request;
    request.multiple = true;
    // All file types are offered; ImportFiles checks the ending.
    request.types = {"*/*"};
    picker.Pick(request, [self](std::vector<std::string> paths) {
      if (self) self->ImportFiles(paths);
    });
  };
  auto refused = [] {
    engine::Log::Info("Permission denied");
    ShowOk("Permission to access files was denied");
  };
  if (picker.HasPermission()) return pick();
  picker.RequestPermission([pick, refused](bool granted) { granted ? pick() : refused(); });
}

void ContraptionLoader::ImportFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) {
    engine::Log::Info("Operation cancelled or no files selected");
    return;
  }
  std::vector<std::string> installed;
  bool skipped = false;
  for (const std::string& picked : paths) {
    if (!picked.ends_with(ContraptionSaving::ending)) {
      // A single wrong file is answered with a dialogue. Among several, wrong ones are skipped and
      // noted once in the log at the end.
      if (paths.size() == 1) return ShowOk(std::string("Error: The save file must end with ") + ContraptionSaving::ending);
      skipped = true;
      continue;
    }
    auto text = engine::Files::ReadText(picked, FileLimits::kContraptionBytes);
    if (!text) {
      engine::Log::Error("Failed to load save file: " + text.error());
      continue;
    }
    if (text->empty()) continue;
    // Parsing, finding the target and moving form a chain in which each step passes on the error
    // of the one before. A good status at the end therefore proves that data and target both hold
    // values.
    auto data = ContraptionData::FromJson(*text);
    // The record's name comes from the file: it must stay a file name inside the saves folder.
    auto target = data ? ContraptionSaving::FilePath(data->name) : engine::Result<std::string>::Fail(data.error());
    engine::Status moved = target ? engine::Files::CreateDirectory(ContraptionSaving::path())
                                  : engine::Status::Fail(target.error());
    // The file is stored under its record's name, whatever the picked file was called. One that
    // already lies at its target is not moved onto itself.
    if (moved && std::filesystem::path(picked) != std::filesystem::path(*target))
      moved = engine::Files::Move(picked, *target);
    if (!moved) {
      engine::Log::Error("Failed to load save file: " + moved.error());
      continue;
    }
    // Counts as later loading, so an import replaces a cell of the same name.
    InitializeContraption(*data, *target, true, false);
    installed.push_back(data->name);
  }
  if (!installed.empty()) {
    std::string names;
    for (const std::string& name : installed) names += (names.empty() ? "" : ", ") + name;
    ShowOk(names + " successfully installed");
  }
  if (skipped) engine::Log::Info("One or more files were not installed due to incorrect file extension.");
}

}  // namespace game
