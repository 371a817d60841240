/*
 * Fills the main menu with cells for custom maps and autosaves and starts the scene the player
 * picks. Awake makes the content folders, then reads maps and autosaves from disk; each readable
 * file becomes a cell whose button stashes its data in a static loader and then changes scene
 * through GoTo. Maps added later, by the file picker here or by a caller of RemoveMap and
 * InitializeCustomMap, get their cells the same way. The list spawnedMapCells serves replacement
 * of cells, while customMaps and defaultMaps let an autosave find its map by name.
 */
#include "game/shell/MenuManager.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Templates.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/core/DialogueManager.h"
#include "game/core/FileLimits.h"
#include "game/core/Utility.h"
#include "game/editors/CustomMapLoader.h"
#include "game/editors/ItemSaving.h"
#include "game/editors/MapSaving.h"
#include "game/scene/AutosaveLoader.h"
#include "game/scene/AutosaveManager.h"
#include "game/scene/ContraptionSaving.h"
#include "game/scene/WorkshopWindow.h"

namespace game {

namespace {
constexpr int kThumbnailPixelsPerUnit = 100;
constexpr float kIpadCanvasMatch = 0.1f;

// Subscribed at start-up through the initialiser; the comma operator supplies the bool. After a
// reset Instance must not point at the menu of the run before.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { MenuManager::Instance = nullptr; }, true);

// A missing folder and a failed listing both give an empty list, so the callers simply loop over
// nothing.
std::vector<std::string> ListFolder(const std::string& folder, const std::string& ending) {
  if (!engine::Files::IsDirectory(folder)) return {};
  auto files = engine::Files::List(folder, "*" + ending);
  return files ? *files : std::vector<std::string>{};
}

// A missing picture leaves the cell's own frame and tint as they are.
void ShowPicture(engine::Image* image, const std::shared_ptr<engine::Texture2D>& texture) {
  if (!image || !texture) return;
  image->sprite = Utility::CreateSpriteFromTexture(texture, kThumbnailPixelsPerUnit, false);
  // The empty frame's tint would darken the picture to near black.
  image->color = engine::Color::white();
}

// Accepts a null object, so callers need only one test after instantiating a template.
template <typename T>
T* CellComponent(engine::GameObject* cell) {
  return cell ? cell->GetComponentInChildren<T>(true) : nullptr;
}
}  // namespace

// The names are plain strings: renaming a method does not rename its entry, and whatever calls it
// by the old string depends on that entry staying.
void MenuManager::Reflect(engine::ComponentType& t) {
  t.Op("LoadMapFiles", &MenuManager::LoadMapFiles);
  t.Op("OpenWorkshop", &MenuManager::OpenWorkshop);
  t.Op("TryOpenMainPage", &MenuManager::TryOpenMainPage);
  t.Op("ScrollMapsUp", &MenuManager::ScrollMapsUp);
  t.Op("Open", &MenuManager::Open);
}

std::string MenuManager::AutosavesPath() {
  return engine::Paths::persistentDataPath() + "/" + "Autosaves" + "/";
}

// Removes the prefix wherever it occurs. The search goes on from the place of the erase, where the
// rest has closed up, so "autosave_autosave_Lab" becomes "autosave_Lab" and then "Lab".
std::string MenuManager::AutosaveLabel(const std::string& autosaveName) {
  std::string label = autosaveName;
  const std::string prefix = "autosave_";
  for (size_t at = label.find(prefix); at != std::string::npos; at = label.find(prefix, at)) label.erase(at, prefix.size());
  return label;
}

void MenuManager::Awake() {
  Instance = this;
  IsTesterBuild = isTesterBuild;
  engine::Application::SetTargetFrameRate(kTargetFrameRate);
  if (versionText) versionText->text = Utility::GetGameVersion();
  // The folders are made before the lists are read; one that cannot be made is logged, and the
  // menu still opens.
  for (const std::string& folder : {ContraptionSaving::path(), ItemSaving::path(), MapSaving::path()})
    if (!engine::Files::IsDirectory(folder))
      if (auto made = engine::Files::CreateDirectory(folder); !made) engine::Log::Error(made.error());
  LoadCustomMaps();
  LoadAutoSaves();
  if (mainCanvas && engine::Platform::DeviceInfo().deviceModel().find("iPad") != std::string::npos)
    mainCanvas->matchWidthOrHeight = kIpadCanvasMatch;
  // The object names under the built-in maps' content double as scene names: LoadAutoSave compares
  // an autosave's mapName with them and loads the match as a scene. Renaming such an object cuts
  // its autosaves off from their map.
  if (defaultMapContent)
    for (int i = 0; i < defaultMapContent->childCount(); ++i)
      defaultMaps.push_back(defaultMapContent->GetChild(i)->gameObject()->name);
}

void MenuManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MenuManager::LoadCustomMaps() {
  for (const std::string& file : ListFolder(MapSaving::path(), MapSaving::ending)) {
    // A map that cannot be read is left in its folder and only not listed.
    auto text = engine::Files::ReadText(file, FileLimits::kMapBytes);
    // An empty file is passed over without a warning. A failed read goes on to the next line,
    // which turns it into a failed MapData result so that read and parse errors share one log
    // message.
    if (text && text->empty()) continue;
    auto data = text ? MapSaving::ReadMap(*text) : engine::Result<MapData>::Fail(text.error());
    if (!data) {
      engine::Log::Warning("The map " + file + " was not loaded: " + data.error());
      continue;
    }
    InitializeCustomMap(*data, file, -1);
  }
}

namespace {

// Deleting a map cannot be undone, so the player is asked first.
void AskToDeleteMap(engine::Ref<MapElementCell> cell) {
  DialogueManager* dialogue = DialogueManager::Instance;
  if (!dialogue) {
    cell->DeleteMap();
    return;
  }
  // The dialogue is answered later, when the cell may be gone, so the callback tests its reference
  // again before deleting.
  dialogue->ConfigureButtons(
      [cell] {
        if (cell) cell->DeleteMap();
      },
      [] {});
  dialogue->ShowDialogue(DialogueType::Information,
                         "Delete the map \"" + cell->mapData.name + "\"? This cannot be undone.", true, true, "Yes",
                         "No", "");
}

// The handlers hold a Ref and not the raw pointer, and test it on each click, since the cell can
// be destroyed while a handler still exists.
void BindFileActions(MapElementCell* cell) {
  engine::Ref<MapElementCell> ref = cell;
  if (cell->shareButton) cell->shareButton->onClick.Add([ref] {
    if (ref) ref->ShareMap();
  });
  if (cell->deleteButton) cell->deleteButton->onClick.Add([ref] {
    if (ref) AskToDeleteMap(ref);
  });
}

}  // namespace

// Builds one cell from the template and returns it, or null when the template, its parent or the
// cell component is missing. The object is switched on last, after its fields and handlers are
// set. A siblingIndex of -1 leaves the cell where it was created.
MapElementCell* MenuManager::InitializeCustomMap(const MapData& data, const std::string& path, int siblingIndex) {
  if (!customMapTemplate || !customMapContent) return nullptr;
  engine::GameObject* object = engine::Instantiate(customMapTemplate.get(), customMapContent.get());
  auto* cell = CellComponent<MapElementCell>(object);
  if (!cell) {
    Destroy(object);
    return nullptr;
  }
  ShowPicture(cell->image.get(), MapSaving::ReadMenuThumbnail(data));
  if (cell->nameText) cell->nameText->text = data.name;
  // The handlers copy the map data, because the parameter is a reference that need not outlive
  // this call. The map is handed to CustomMapLoader before the scene change, as custom maps share
  // one scene.
  if (cell->button)
    cell->button->onClick.Add([this, data] {
      CustomMapLoader::PrepareLoading(data);
      GoTo(MapSaving::customMapName);
    });
  if (cell->editButton) {
    // The edit button is hidden where the map editor scene is not available, so it cannot lead to
    // a scene that does not exist.
    bool editable = engine::SceneManager::Has(kMapEditorScene);
    cell->editButton->gameObject()->SetActive(editable);
    cell->editButton->onClick.Add([this, data] {
      CustomMapLoader::PrepareEdit(data);
      GoTo(kMapEditorScene);
    });
  }
  BindFileActions(cell);
  cell->path = path;
  cell->mapData = data;
  // RemoveMap and TakeCellOf search this list. It is in order of creation, which can differ from
  // the order on screen once a sibling index has been given.
  spawnedMapCells.push_back(cell);
  if (siblingIndex != -1) object->transform()->SetSiblingIndex(siblingIndex);
  object->SetActive(true);
  // Keyed by the record's name and not the file's: if two files carry the same name, both get
  // cells, but an autosave opens the one added last.
  customMaps[data.name] = data;
  return cell;
}

// Removes the first live cell with exactly this path and stops there, since the erase makes the
// iterator invalid. Entries whose cell is already gone are skipped, and the file on disk is not
// touched.
void MenuManager::RemoveMap(const std::string& path) {
  for (auto it = spawnedMapCells.begin(); it != spawnedMapCells.end(); ++it) {
    if (!*it || (*it)->path != path) continue;
    Destroy((*it)->gameObject());
    spawnedMapCells.erase(it);
    return;
  }
}

void MenuManager::LoadAutoSaves() {
  std::string folder = AutosavesPath();
  for (const std::string& file : ListFolder(folder, ".bautosave")) {
    auto text = engine::Files::ReadText(file, FileLimits::kAutosaveBytes);
    // Same handling as for maps: an empty file is skipped quietly, while an unreadable one is
    // logged and stays in its folder.
    if (text && text->empty()) continue;
    auto data = text ? engine::Records::FromJson<AutoSaveData>(*text) : engine::Result<AutoSaveData>::Fail(text.error());
    if (!data) {
      engine::Log::Warning("The autosave " + file + " was not loaded: " + data.error());
      continue;
    }
    InitializeAutosave(*data, folder, engine::Paths::Stem(file));
  }
}

// Autosave cells do not enter spawnedMapCells, so RemoveMap and TakeCellOf cannot touch them. A
// thumbnail that fails to decode costs the cell only its picture.
MapElementCell* MenuManager::InitializeAutosave(const AutoSaveData& data, const std::string& path,
                                                const std::string& autosaveName) {
  if (!mapTemplate || !autosavesContent) return nullptr;
  engine::GameObject* object = engine::Instantiate(mapTemplate.get(), autosavesContent.get());
  auto* cell = CellComponent<MapElementCell>(object);
  if (!cell) {
    Destroy(object);
    return nullptr;
  }
  if (auto texture = Utility::TextureFromBase64(data.thumbnail, FileLimits::kAutosaveThumbnail)) ShowPicture(cell->image.get(), *texture);
  if (cell->nameText) cell->nameText->text = AutosaveLabel(autosaveName);
  if (cell->button) cell->button->onClick.Add([this, data] { LoadAutoSave(data); });
  cell->path = path;
  object->SetActive(true);
  // Each new cell goes to the front, so the list shows the reverse of the reading order: files
  // read as a, b, c appear as c, b, a.
  object->transform()->SetAsFirstSibling();
  return cell;
}

// The autosave is stashed only for a map that is there: one left waiting in the slot
// would be restored into whatever map the player opens next.
void MenuManager::LoadAutoSave(const AutoSaveData& data) {
  // Built-in maps are tried first, so a custom map with the same name as one of them is not
  // reached from an autosave. Here mapName is itself the scene to load.
  if (std::find(defaultMaps.begin(), defaultMaps.end(), data.mapName) != defaultMaps.end()) {
    AutosaveLoader::PrepareToLoad(data);
    GoTo(data.mapName);
    return;
  }
  // A custom map needs two things stashed before the change of scene: the autosave and the map
  // itself, because customMapName is the same scene for all custom maps.
  if (auto map = customMaps.find(data.mapName); map != customMaps.end()) {
    AutosaveLoader::PrepareToLoad(data);
    CustomMapLoader::PrepareLoading(map->second);
    GoTo(MapSaving::customMapName);
    return;
  }
  engine::Log::Info("Custom Map Not Found");
}

// Goes through the transition when the menu has one; without it the scene is loaded directly.
void MenuManager::GoTo(const std::string& sceneName) {
  if (transitionLoader) transitionLoader->LoadScene(sceneName);
  else engine::SceneManager::LoadScene(sceneName);
}

// Without a DialogueManager the text goes to the log, so callers need not check for one.
void MenuManager::ShowMessage(const std::string& text) {
  DialogueManager* dialogue = DialogueManager::Instance;
  if (!dialogue) {
    engine::Log::Info(text);
    return;
  }
  dialogue->ConfigureButtons({}, {});
  dialogue->ShowDialogue(DialogueType::Information, text, true, false, "Ok", "", "");
}

void MenuManager::LoadMapFiles() {
  engine::IFilePicker& picker = engine::Platform::FilePicker();
  // One pick at a time: a second press while the picker is busy does nothing.
  if (picker.isBusy()) return;
  auto pick = [this] {
    engine::FilePickRequest request;
    request.multiple = true;
    request.types = {"*/*"};
    engine::Platform::FilePicker().Pick(request, [this](std::vector<std::string> paths) { ImportMapFiles(paths); });
  };
  auto denied = [this] {
    engine::Log::Info("Permission denied");
    ShowMessage("Permission to access files was denied");
  };
  if (picker.HasPermission()) {
    pick();
    return;
  }
  // The answer may come after this method has returned, so the callback keeps its own copies of
  // both lambdas.
  picker.RequestPermission([pick, denied](bool granted) { granted ? pick() : denied(); });
}

// An empty list means that the player cancelled. A wrong ending is told in a dialogue when it was
// the only file; among several it is skipped and logged once after the loop, so the good files are
// still installed. The names of those go into one message.
void MenuManager::ImportMapFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) {
    engine::Log::Info("Operation cancelled or no files selected");
    return;
  }
  std::vector<std::string> installed;
  bool refused = false;
  for (const std::string& file : paths) {
    if (!file.ends_with(MapSaving::ending)) {
      if (paths.size() == 1) {
        ShowMessage(std::string("Error: The map file must end with ") + MapSaving::ending);
        return;
      }
      refused = true;
      continue;
    }
    auto name = ImportMapFile(file);
    if (!name) {
      // An empty error text is how ImportMapFile reports an empty file, which is passed over
      // without a log line.
      if (!name.error().empty()) engine::Log::Error("Failed to load map file: " + name.error());
      continue;
    }
    installed.push_back(*name);
  }
  if (!installed.empty()) {
    std::string names;
    for (const std::string& name : installed) names += (names.empty() ? "" : ", ") + name;
    ShowMessage(names + " successfully installed");
  }
  if (refused) engine::Log::Info("One or more files were not installed due to incorrect file extension.");
}

engine::Result<std::string> MenuManager::ImportMapFile(const std::string& file) {
  using NameResult = engine::Result<std::string>;
  auto text = engine::Files::ReadText(file, FileLimits::kMapBytes);
  if (!text) return NameResult::Fail(text.error());
  if (text->empty()) return NameResult::Fail("");
  auto data = MapSaving::ReadMap(*text);
  if (!data) return NameResult::Fail(data.error());
  // The record's name comes from the picked file: it is cleaned into a plain file name so
  // it cannot reach outside the maps folder.
  auto target = MapSaving::FilePath(data->name);
  if (!target) return NameResult::Fail(target.error());
  // Taking out the old cell yields its position, so the replacement appears in the same place: a
  // map shown at index 2 comes back at 2. A map that is new to the folder gets -1 and stays where
  // its cell is created.
  int siblingIndex = engine::Files::Exists(*target) ? TakeCellOf(data->name) : -1;
  // Copied over the old file in one step, and the player's own file stays where it was.
  if (auto copied = engine::Files::Copy(file, *target); !copied) return NameResult::Fail(copied.error());
  InitializeCustomMap(*data, *target, siblingIndex);
  return data->name;
}

// Removes the first live cell of that map and gives back its place; dead entries met on
// the way leave the list.
int MenuManager::TakeCellOf(const std::string& mapName) {
  // The loop header has no increment because erase already returns the next entry; each branch
  // that goes on must therefore either erase or advance.
  for (auto it = spawnedMapCells.begin(); it != spawnedMapCells.end();) {
    if (!*it) {
      it = spawnedMapCells.erase(it);
      continue;
    }
    if ((*it)->mapData.name != mapName) {
      ++it;
      continue;
    }
    engine::GameObject* object = (*it)->gameObject();
    int index = object->transform()->GetSiblingIndex();
    // Out of the parent at once, so the new cell's index is counted without it.
    object->transform()->SetParent(nullptr, false);
    Destroy(object);
    spawnedMapCells.erase(it);
    return index;
  }
  // No live cell carries that name, so the caller leaves the new one where it is created.
  return -1;
}

void MenuManager::OpenWorkshop() {
  if (WorkshopWindow* workshop = WorkshopWindow::active) workshop->SetWorkshopActive(true);
}

// Opens the main page only if no page in everyPages is active, so it does not appear on top of
// another. Empty references in the list count as closed.
void MenuManager::TryOpenMainPage() {
  bool anyOpen = std::any_of(everyPages.begin(), everyPages.end(),
                             [](const engine::Ref<engine::GameObject>& page) { return page && page->activeSelf(); });
  if (!anyOpen && mainPage) mainPage->SetActive(true);
}

// A normalised position of 1 is the top of the list. The fitters are then rebuilt within this
// call, not left to a later layout pass.
void MenuManager::ScrollMapsUp() {
  for (auto& scroll : mapScrollRects)
    if (scroll) scroll->SetVerticalNormalizedPosition(1.0f);
  for (auto& fitter : fittersToUpdate)
    if (fitter) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(fitter.get());
}

// A link that cannot be opened is only logged; the player sees no message.
void MenuManager::Open(const std::string& url) {
  if (auto opened = engine::Platform::UrlOpener().Open(url); !opened) engine::Log::Warning(opened.error());
}

}  // namespace game
