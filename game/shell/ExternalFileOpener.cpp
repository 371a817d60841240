/*
 * Turns files handed to the game into installed content in two stages that meet only in the
 * Incoming folder. A platform callback copies supported files there through CopyToIncoming; Update
 * later polls the folder, and CheckIncoming runs Install on what it finds. Install picks a helper
 * by ending, and each helper parses the record, copies the file through PlaceFile and then tells
 * the live menu, loader or cache. A marker file on disk brackets each attempt, and one message
 * reports the whole batch.
 */
#include "game/shell/ExternalFileOpener.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Record.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"
#include "engine/platform/OpenedFiles.h"
#include "game/core/DialogueManager.h"
#include "game/core/FileLimits.h"
#include "game/core/FileNames.h"
#include "game/core/Utility.h"
#include "game/editors/ItemSaving.h"
#include "game/editors/MapSaving.h"
#include "game/scene/ContraptionLoader.h"
#include "game/scene/ContraptionManager.h"
#include "game/scene/ContraptionSaving.h"
#include "game/scene/Inventory.h"
#include "game/scene/ModDatabase.h"
#include "game/shell/MenuManager.h"

namespace game {

namespace {
constexpr float kCheckInterval = 1.0f;
constexpr int kIconPixelsPerUnit = 100;
// The marker holds one file name.
constexpr uint64_t kMarkerBytes = 4096;

// The initialiser is there for its side effect: it subscribes at start-up, and the comma operator
// supplies the bool. Clearing Instance on a reset keeps it from pointing at an object of the run
// before.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { ExternalFileOpener::Instance = nullptr; }, true);

// Keeps the dot, so "Car.BMOD" gives ".bmod" and matches Extensions; a name without an ending
// gives an empty string. The lambda takes unsigned char because tolower is undefined for negative
// char values.
std::string LowerExtension(const std::string& path) {
  std::string ending = std::filesystem::path(path).extension().string();
  std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
  return ending;
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

engine::Result<std::string> InstallMod(const std::string& file, const std::string& text) {
  auto record = engine::Records::FromJson<ModItemData>(text);
  if (!record) return engine::Result<std::string>::Fail(record.error());
  // A mod the spawn menu cannot build must not reach the mods folder, where it would take the
  // place of a working mod of the same name.
  if (engine::Status usable = Inventory::CheckMod(*record); !usable)
    return engine::Result<std::string>::Fail(usable.error());
  // The name comes from the record, not from the parked file: a file called "x1.bmod" whose record
  // is named Car lands as Car plus the mod ending.
  auto placed = ExternalFileOpener::PlaceFile(file, ItemSaving::path(), record->name, ItemSaving::ending);
  if (!placed) return placed;
  // An open spawn menu gets the cells at once (and caches the mod); elsewhere the next
  // spawn menu builds them from the cache.
  if (Inventory* inventory = Inventory::Instance) {
    engine::Status made = inventory->InitializeModItem(*record, *placed, false, std::nullopt, nullptr, -1, false);
    if (!made) return engine::Result<std::string>::Fail(made.error());
  } else if (ModDatabase* cache = ModDatabase::Instance) {
    cache->AddPreloadedFile(*record, *placed);
  }
  return record->name;
}

// Parsing comes before copying, so a file that is not a contraption leaves the saved ones as they
// were. With neither a loader nor a cache, the placed file is the whole result.
engine::Result<std::string> InstallContraption(const std::string& file, const std::string& text) {
  auto record = ContraptionData::FromJson(text);
  if (!record) return engine::Result<std::string>::Fail(record.error());
  auto placed = ExternalFileOpener::PlaceFile(file, ContraptionSaving::path(), record->name, ContraptionSaving::ending);
  if (!placed) return placed;
  ContraptionManager* manager = ContraptionManager::Instance;
  if (manager && manager->contraptionLoader) {
    // Adds the contraption page's cell, replacing one of the same name, and caches it.
    manager->contraptionLoader->InitializeContraption(*record, *placed, true, false);
  } else if (ModDatabase* cache = ModDatabase::Instance) {
    // Stays null when the icon cannot be decoded; the contraption is then cached without a
    // picture, not refused.
    std::shared_ptr<engine::Sprite> icon;
    if (auto texture = Utility::LoadCompressedTexture(record->icon))
      icon = Utility::CreateSpriteFromTexture(*texture, kIconPixelsPerUnit, true);
    cache->RemoveContraption(record->name);
    cache->StoreContraption(*record, icon);
  }
  return record->name;
}

engine::Result<std::string> InstallMap(const std::string& file, const std::string& text) {
  auto record = MapSaving::ReadMap(text);
  if (!record) return engine::Result<std::string>::Fail(record.error());
  auto placed = ExternalFileOpener::PlaceFile(file, MapSaving::path(), record->name, MapSaving::ending);
  if (!placed) return placed;
  // The old cell, looked up by the target path, goes before the new one is added. Outside the menu
  // the copy is enough, since the menu reads the maps folder when it wakes.
  if (MenuManager* menu = MenuManager::Instance) {
    menu->RemoveMap(*placed);
    menu->InitializeCustomMap(*record, *placed, -1);
  }
  return record->name;
}

std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
  return out;
}
}  // namespace

std::string ExternalFileOpener::IncomingPath() { return engine::Paths::persistentDataPath() + "/Incoming/"; }

std::string ExternalFileOpener::InstallingMarkerPath() {
  return engine::Paths::persistentDataPath() + "/Incoming.installing";
}

bool ExternalFileOpener::IsSupported(const std::string& path) {
  std::string ending = LowerExtension(path);
  return std::any_of(Extensions.begin(), Extensions.end(), [&](const char* e) { return ending == e; });
}

void ExternalFileOpener::CreateInstance() {
  engine::GameObject* go = engine::GameObject::Create(kObjectName);
  engine::DontDestroyOnLoad(go);
  go->AddComponent<ExternalFileOpener>();
}

void ExternalFileOpener::Awake() { Instance = this; }

// Only the current owner clears Instance, so a copy going away does not blank the pointer to
// another one.
void ExternalFileOpener::OnDestroy() {
  if (openedFilesSubscription_) engine::OpenedFiles::Unsubscribe(openedFilesSubscription_);
  if (Instance == this) Instance = nullptr;
}

void ExternalFileOpener::Start() { ConsumeAndroidIntent(); }

// Zero lets the next Update look at the folder at once, without waiting out the rest of the
// interval.
void ExternalFileOpener::OnApplicationFocus(bool focused) {
  if (!focused) return;
  ConsumeAndroidIntent();
  nextCheckTime = 0.0f;
}

// On this platform files reach the game as paths (the command line and files dropped on
// the window); each supported one is parked as it comes.
void ExternalFileOpener::ConsumeAndroidIntent() {
  // Start and each regained focus come through here, so a second subscription must be prevented,
  // or one dropped file would be parked twice. The callback uses static functions alone and holds
  // no pointer to this object.
  if (openedFilesSubscription_) return;
  openedFilesSubscription_ = engine::OpenedFiles::Subscribe([](const std::string& path) {
    if (IsSupported(path)) CopyToIncoming(path);
  });
}

void ExternalFileOpener::CopyToIncoming(const std::string& source) {
  auto fail = [&](const std::string& message) {
    engine::Log::Warning("Failed to receive " + source + ": " + message);
  };
  if (auto made = engine::Files::CreateDirectory(IncomingPath()); !made) return fail(made.error());
  if (auto copied = engine::Files::Copy(source, IncomingPath() + FileName(source)); !copied) fail(copied.error());
}

void ExternalFileOpener::Update() {
  float now = engine::Time::unscaledTime();
  if (now < nextCheckTime) return;
  // Moved on before the cache test, so while the caches load they are asked about once a second
  // and not every frame: a look at 12.5 puts the next at 13.5. With no ModDatabase there is
  // nothing to wait for.
  nextCheckTime = now + kCheckInterval;
  if (ModDatabase* cache = ModDatabase::Instance)
    if (!cache->IsModCacheReady() || !cache->IsContraptionCacheReady()) return;
  CheckIncoming();
}

void ExternalFileOpener::CheckIncoming() {
  if (!engine::Files::IsDirectory(IncomingPath())) return;
  auto files = engine::Files::List(IncomingPath());
  if (!files || files->empty()) return;
  std::vector<std::string> installed;
  std::vector<std::string> errors;
  // A file named by the marker was being installed when the game last stopped: it is not
  // tried again, or it would stop the game at every start.
  std::string crashed = engine::Files::ReadText(InstallingMarkerPath(), kMarkerBytes).value_or("");
  // The marker was read before this loop because the first install overwrites it; a file that
  // stopped the game is still recognised when it is listed second or later.
  for (const std::string& file : *files) {
    std::string name = FileName(file);
    if (!IsSupported(file)) {
      errors.push_back(name + ": unsupported file type");
    } else if (!crashed.empty() && name == crashed) {
      engine::Log::Error("Not installing " + file + ": the game stopped while installing it");
      errors.push_back(name + ": the game stopped while installing it, so it was not installed");
    } else {
      // Written before Install starts, since a crash leaves no chance to do it afterwards. When
      // Install returns, even with an error, the marker is deleted at the end of the pass.
      engine::Files::WriteAtomic(InstallingMarkerPath(), name);
      if (auto result = Install(file)) {
        installed.push_back(*result);
      } else {
        engine::Log::Error("Failed to install " + file + ": " + result.error());
        errors.push_back(name + ": " + result.error());
      }
    }
    // The player's own file stays where it was; only the parked copy goes.
    if (auto deleted = engine::Files::Delete(file); !deleted) engine::Log::Warning(deleted.error());
    engine::Files::Delete(InstallingMarkerPath());
  }
  std::string message = installed.empty() ? "" : Joined(installed, ", ") + " successfully installed";
  // With Car and Boat installed and x.bmap failing, the text is "Car, Boat successfully
  // installed", a blank line, then "Error: x.bmap: " and the reason. With errors alone the blank
  // line is left out.
  if (!errors.empty()) message += (message.empty() ? "" : "\n\n") + std::string("Error: ") + Joined(errors, "\n");
  DialogueManager* dialogue = DialogueManager::Instance;
  if (!dialogue) {
    engine::Log::Info(message);
    return;
  }
  dialogue->ConfigureButtons({}, {});
  dialogue->ShowDialogue(DialogueType::Information, message, true, false, "Ok", "Cancel", "Untitled");
}

// Expects an ending that IsSupported accepts, which CheckIncoming tests first: whatever is not
// .bmod or .bsave is read as a map. The ending also chooses the byte limit for the read.
engine::Result<std::string> ExternalFileOpener::Install(const std::string& file) {
  std::string ending = LowerExtension(file);
  auto text = engine::Files::ReadText(file, FileLimits::ForEnding(ending));
  if (!text) return engine::Result<std::string>::Fail(text.error());
  if (ending == ".bmod") return InstallMod(file, *text);
  if (ending == ".bsave") return InstallContraption(file, *text);
  return InstallMap(file, *text);
}

// The name is tested before the folder is made, so a refused one leaves the disk untouched. The
// result is the full target path, which the installers pass on with the record.
engine::Result<std::string> ExternalFileOpener::PlaceFile(const std::string& source, const std::string& folder,
                                                          const std::string& name, const std::string& ending) {
  if (!IsPortableName(name)) return engine::Result<std::string>::Fail("invalid name \"" + name + "\"");
  if (auto made = engine::Files::CreateDirectory(folder); !made) return engine::Result<std::string>::Fail(made.error());
  auto target = engine::Paths::ResolveInside(folder, name + ending);
  if (!target) return target;
  if (auto copied = engine::Files::Copy(source, *target); !copied)
    return engine::Result<std::string>::Fail(copied.error());
  return target;
}

}  // namespace game
