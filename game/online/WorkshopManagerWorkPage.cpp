// The work page of WorkshopManager: showing one work, installing it behind the rewarded
// advertisement gate, handing installed files to the open scene, and uninstalling.
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Record.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/core/FileLimits.h"
#include "game/core/Utility.h"
#include "game/editors/ItemSaving.h"
#include "game/online/WorkshopCard.h"
#include "game/online/WorkshopClickableName.h"
#include "game/online/WorkshopFormat.h"
#include "game/online/WorkshopManager.h"
#include "game/online/WorkshopTween.h"
#include "game/scene/ContraptionSaving.h"
#include "game/editors/MapSaving.h"
#include "game/online/WorkshopInstallsManager.h"
#include "game/scene/ContraptionLoader.h"
#include "game/scene/ContraptionManager.h"
#include "game/scene/Inventory.h"
#include "game/scene/ModDatabase.h"
#include "game/shell/MenuManager.h"
#include "game/shell/AdvertisementManager.h"

namespace game {

namespace {

using Fx = WorkshopTween;

constexpr const char* kInstalledText = "This modification is already installed";

void SetAlpha(engine::CanvasGroup* group, float alpha) {
  if (group) group->alpha = alpha;
}

void ShowButton(engine::Button* button, bool on) {
  if (button) button->gameObject()->SetActive(on);
}

// Strips only the last extension, so "Mods/Big.Car.bmod" gives "Big.Car".
std::string FileNameWithoutExtension(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

// Only files of the kinds the game reads are taken, each into the folder of its kind: any
// other file would lie in a content folder where nothing lists it and nothing removes it.
bool WorkshopManager::IsValidEntry(const WorkshopFile& file) {
  // Both names must end in the same known kind: "Car.bmod" stored as "files/12.bmod" passes,
  // stored as "files/12.bsave" it does not. The test for an empty kind is needed because two
  // unknown extensions both give "" and would compare as equal.
  if (file.fileName.empty() || file.filePath.empty()) return false;
  std::string kind = DefineFileType(ExtensionOf(file.fileName));
  return !kind.empty() && kind == DefineFileType(ExtensionOf(file.filePath));
}

// Parses the text as the given kind and drops the result, so the content can be judged without
// changing the scene, the cache or the disk. A mod must also pass Inventory::CheckMod after
// parsing.
engine::Status WorkshopManager::CheckInstallable(const std::string& type, const std::string& text) {
  if (type == "mod") {
    auto record = engine::Records::FromJson<ModItemData>(text);
    if (!record) return engine::Status::Fail(record.error());
    return Inventory::CheckMod(*record);
  }
  if (type == "save") {
    auto record = ContraptionData::FromJson(text);
    return record ? engine::Status::Ok() : engine::Status::Fail(record.error());
  }
  if (type == "map") {
    auto record = MapSaving::ReadMap(text);
    return record ? engine::Status::Ok() : engine::Status::Fail(record.error());
  }
  return engine::Status::Fail("no kind of content the game reads");
}

// The result keeps its dot, and only the last extension counts. A name that is nothing but ".bmod"
// has no extension by the rules of std::filesystem and gives "", so IsValidEntry refuses it.
std::string WorkshopManager::ExtensionOf(const std::string& path) {
  return std::filesystem::path(path).extension().string();
}

// The match is exact and case-sensitive: ".BMOD" is as unknown as ".txt". The empty string stands
// for an unknown kind, and callers have to test for it.
std::string WorkshopManager::DefineFileType(const std::string& extension) {
  if (extension == ".bmod") return "mod";
  if (extension == ".bsave") return "save";
  if (extension == ".bmap") return "map";
  return "";
}

// Turns a server file name into the path on disk, with underscores as spaces: "Red_Car.bsave"
// becomes "Red Car.bsave" in the folder. Looking a file up later must go through here too, or the
// names will not match. The blank test follows the replacement, so "___" yields no path.
std::optional<std::string> WorkshopManager::LocalPath(const std::string& folder, const std::string& serverFileName) {
  std::string name = serverFileName;
  std::replace(name.begin(), name.end(), '_', ' ');
  if (WorkshopFormat::IsBlank(name)) return std::nullopt;
  // The server's name is only ever a plain name inside the folder: separators and
  // parent references are dropped before the path is made.
  auto path = engine::Paths::ResolveInside(folder, engine::Paths::SanitizeFileName(name));
  if (!path) return std::nullopt;
  return *path;
}

std::optional<std::string> WorkshopManager::GetPathByExtension(const WorkshopFile& file) {
  return LocalPath(WorkshopDataLoader::FolderForType(DefineFileType(ExtensionOf(file.fileName))), file.fileName);
}

// The names come out in the order of loadedTags, not of tagIDs, and ids without a loaded tag are
// left out. With loaded tags 1 Car, 2 Boat and 3 Plane, the ids "3" and "1" give "#Car #Plane "
// with the closing space.
std::string WorkshopManager::GetTagNamesByID(const std::vector<std::string>& tagIDs) const {
  if (tagIDs.empty()) return "";
  std::string out;
  size_t found = 0;
  for (const WorkshopTag& tag : loadedTags) {
    if (found == tagIDs.size()) break;
    if (std::find(tagIDs.begin(), tagIDs.end(), std::to_string(tag.id)) == tagIDs.end()) continue;
    if (!out.empty()) out += " ";
    out += "#" + tag.name;
    ++found;
  }
  return out + " ";
}

std::string WorkshopManager::ConnectFilesToText(const std::vector<WorkshopFile>& files) {
  std::string out;
  for (const WorkshopFile& file : files) out += file.fileName + " (" + file.fileSize + ")\n";
  return out;
}

// Switches the text on but leaves the alpha of informationGroup alone; a caller that wants the
// message to fade in sets that alpha to 0 first and starts the fade itself.
void WorkshopManager::ShowInformation(const std::string& text) {
  if (!informationText) return;
  informationText->text = text;
  informationText->gameObject()->SetActive(true);
}

// Tests the same conditions as TryInstallWork, so the warning appears just when pressing install
// would ask for an advertisement. It only ever turns the warning on; SelectWork turns it off
// before asking again.
void WorkshopManager::ShowAdWarningIfDue() {
  AdvertisementManager* ads = AdvertisementManager::Instance;
  bool due = isReadyToAdvertisement() && ads && ads->isRewardedAdReady() && !ads->isRewardedCooldown;
  if (due) Fx::SetActive(adWarning.get(), true);
}

void WorkshopManager::SelectWork(WorkshopCard* card) {
  // Selection is locked while an install or uninstall runs, because their fade callbacks work on
  // the same buttons, groups and selectedCard that this method resets.
  if (!card || card == selectedCard.get() || isInstallingFile) return;
  PlayClickSound();
  if (selectedCard) selectedCard->transform()->SetLocalScale(engine::Vec3::one());
  Fx::SetActive(adWarning.get(), false);
  selectedCard = card;
  card->transform()->SetLocalScale({0.95f, 0.95f, 1.0f});

  const WorkshopItem& item = card->itemData;
  // Counts the files found on disk under their local names. A work of two files with one present
  // gives 1 against 2, so it still offers the install button.
  size_t installed = 0;
  for (const WorkshopFile& file : item.files) {
    if (file.fileName.empty()) continue;
    auto path = GetPathByExtension(file);
    if (path && engine::Files::IsFile(*path)) ++installed;
  }
  Fx::SetActive(noSelectionPlaceholder.get(), false);
  // The page stays off while its texts are filled and its layouts rebuilt, and is switched on
  // again as the last step.
  Fx::SetActive(workPage.get(), false);
  // An earlier install leaves installGroup at alpha 0 and an earlier uninstall leaves
  // uninstallGroup there, so without this reset the button for the newly selected work could be
  // active yet invisible.
  SetAlpha(installGroup.get(), 1.0f);
  SetAlpha(uninstallGroup.get(), 1.0f);
  ShowAdWarningIfDue();
  bool isInstalled = installed == item.files.size();
  ShowButton(uninstallButton.get(), isInstalled);
  ShowButton(installButton.get(), !isInstalled);
  if (isInstalled) {
    ShowInformation(kInstalledText);
  } else if (informationText) {
    informationText->gameObject()->SetActive(false);
  }

  if (workCoverImage) {
    workCoverImage->sprite = card->coverSprite();
    workCoverImage->preserveAspect = true;
  }
  if (workTitleText) workTitleText->text = item.title;
  if (workAuthorText) workAuthorText->text = WorkshopFormat::AuthorLine(authorColor, item.author);
  if (workDescriptionText) workDescriptionText->text = item.description;
  if (workClickableName) workClickableName->authorName = item.author;
  if (workTypeText) workTypeText->text = "Type: " + Utility::CapitalizeFirstLetter(item.type);
  if (workTagsText) workTagsText->text = "Tags:\n" + GetTagNamesByID(item.tags);
  if (workFilesText) workFilesText->text = "Files:\n" + ConnectFilesToText(item.files);

  if (workScroll) workScroll->SetVerticalNormalizedPosition(1.0f);
  for (auto& layout : layoutsToRebuild)
    if (layout) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(layout.get());
  Fx::SetActive(workPage.get(), true);
}

void WorkshopManager::TryInstallWork() {
  if (isInstallingFile || !CheckInternetConnection()) return;
  PlayClickSound();
  AdvertisementManager* ads = AdvertisementManager::Instance;
  // An advertisement is asked for only when one is due, the service exists, a rewarded one is
  // ready and no cooldown runs. If any of these fails, the install goes ahead at once instead of
  // making the player wait.
  if (!isReadyToAdvertisement() || !ads || !ads->isRewardedAdReady() || ads->isRewardedCooldown) {
    RequestRewardedAd();
    InstallWork(true);
    return;
  }
  engine::Ref<WorkshopManager> self = this;
  Ask("To install this work, you need to watch an advertisement until the end", "Watch Now", [self] {
    AdvertisementManager* service = AdvertisementManager::Instance;
    // The answer comes later than the question, so both the window and the service are looked up
    // again here rather than kept from the outer call.
    if (!self || !service) return;
    service->ShowRewardedAd(
        [self] {
          engine::Log::Info("[Workshop] Succesfuly rewarded! Installing mod");
          if (!self) return;
          // InstallWork raises currentInstalls when it starts an install, so the reset has to
          // follow the call; the other way round, the rewarded install would itself be counted.
          self->InstallWork(true);
          self->currentInstalls = 0;
        },
        [self] {
          // The second callback installs nothing and only brings the warning back if an
          // advertisement is still due.
          if (self) self->ShowAdWarningIfDue();
        });
  });
}

// Uses the window's own dialogue if it has one, otherwise the shared instance. With neither,
// nothing is asked and onPositive never runs, so the guarded action does not happen.
void WorkshopManager::Ask(const std::string& text, const std::string& positive, std::function<void()> onPositive) {
  DialogueManager* box = dialogue ? dialogue.get() : DialogueManager::Instance;
  if (!box) return;
  engine::Ref<WorkshopManager> self = this;
  box->ConfigureButtons(
      [self, onPositive = std::move(onPositive)] {
        if (!self) return;
        self->PlayClickSound();
        onPositive();
      },
      [self] {
        if (self) self->PlayClickSound();
      });
  box->ShowDialogue(DialogueType::Information, text, true, true, positive, "Cancel", "");
}

// Starts the install of the selected card. The flag checkVersion is false only when the player has
// chosen "Continue" in the version warning, which keeps the warning from coming up a second time.
void WorkshopManager::InstallWork(bool checkVersion) {
  if (isInstallingFile || !selectedCard) return;
  // A copy, since the fade callback below reads it after this call has returned.
  WorkshopItem item = selectedCard->itemData;
  // A work that names no version, or settings that turn the comparison off, skip the warning.
  if (checkVersion && currentSettings && currentSettings->compareVersion && !WorkshopFormat::IsBlank(item.version)) {
    std::string game = Utility::GetGameVersion();
    if (!Utility::IsVersionGreaterOrEqual(game, item.version)) {
      engine::Ref<WorkshopManager> self = this;
      Ask("Warning: This content was built using game version " + item.version + ", while you're on " + game +
              "\nCompatibility is not guaranteed.Consider updating your game",
          "Continue", [self] { self->InstallWork(false); });
      // Nothing has been locked or counted yet, so cancelling the warning needs no clean-up.
      // "Continue" enters the method again from the top, with all its checks except the version.
      return;
    }
  }
  // A work without one usable file would start no download, so nothing would ever end
  // the install; it is refused with the failure display instead.
  if (std::none_of(item.files.begin(), item.files.end(), IsValidEntry)) {
    for (size_t i = 0; i < item.files.size(); ++i)
      engine::Log::Warning("[Workshop] Skipping invalid file entry at index " + std::to_string(i) + " for item " +
                           std::to_string(item.id));
    ShowInformation(FailedText);
    return;
  }
  // Set before the fade begins, so a second click during those 0.4 seconds is refused. The flag
  // stays up through the downloads until the last fade of OnFilesInstalled or OnFileInstallFailed
  // takes it down.
  isInstallingFile = true;
  SetCloseButtonActive(false);
  ++currentInstalls;
  SetAlpha(progressGroup.get(), 0.0f);
  totalProgress = 0.0f;
  if (progressBar) progressBar->SetValue(0.0f);
  Fx::Fade(informationGroup.get(), 0.0f, 0.4f);
  engine::Ref<WorkshopManager> self = this;
  // The downloads start only when the install button has faded out, so the progress bar takes its
  // place first. Without an installGroup, Fade runs this callback at once and the install still
  // proceeds.
  Fx::Fade(installGroup.get(), 0.0f, 0.4f, [self, item] {
    if (!self) return;
    if (self->progressBar) self->progressBar->gameObject()->SetActive(true);
    Fx::SetActive(self->progressGroup.get(), true);
    Fx::Fade(self->progressGroup.get(), 1.0f, 0.7f);
    int count = static_cast<int>(item.files.size());
    for (int i = 0; i < count; ++i) {
      const WorkshopFile& file = item.files[i];
      if (!IsValidEntry(file)) {
        engine::Log::Warning("[Workshop] Skipping invalid file entry at index " + std::to_string(i) + " for item " +
                             std::to_string(item.id));
        continue;
      }
      // Taken from the stored path, not the shown name; IsValidEntry has made sure that both are
      // of the same kind.
      std::string extension = ExtensionOf(file.filePath);
      if (self->dataLoader)
        self->dataLoader->DownloadFilesFromServer(item, i, DefineFileType(extension), extension,
                                                  self->selectedCard.get(), self->progressBar.get(), count);
    }
  });
}

// Hands a downloaded file to the scene and then plays the success display. On failure it returns
// before any part of the display changes and leaves isInstallingFile set, which
// OnFileInstallFailed needs in order to act.
engine::Status WorkshopManager::OnFilesInstalled(const std::string& path, const std::string& type) {
  // The scene takes the file first: the success shows only for what it could read.
  auto text = engine::Files::ReadText(path, FileLimits::ForEnding(std::filesystem::path(path).extension().string()));
  if (!text) return engine::Status::Fail(text.error());
  // HandleInstalledFile reports content it can't read by throwing; here that becomes a failed
  // Status with the same text.
  try {
    HandleInstalledFile(path, type, *text);
  } catch (const std::exception& e) {
    return engine::Status::Fail(e.what());
  }
  SetCloseButtonActive(true);
  SetAlpha(uninstallGroup.get(), 0.0f);
  SetAlpha(informationGroup.get(), 0.0f);
  ShowInformation("Installed Succesfully!");
  engine::Ref<WorkshopManager> self = this;
  // The steps run one after another: progress fades out for 1 second, the buttons are swapped
  // while the uninstall group is still at alpha 0, the message fades in for 1 second, and 0.15
  // seconds later the uninstall button begins to appear.
  Fx::Fade(progressGroup.get(), 0.0f, 1.0f, [self] {
    if (!self) return;
    ShowButton(self->installButton.get(), false);
    Fx::SetActive(self->progressGroup.get(), false);
    ShowButton(self->uninstallButton.get(), true);
    Fx::Fade(self->informationGroup.get(), 1.0f, 1.0f, [self] {
      if (!self) return;
      // The lock ends only here, about two seconds after the success, so no selection or uninstall
      // can cut into the fades before it.
      self->isInstallingFile = false;
      self->uninstallReveal_ = Fx::Delay(0.15f, [self] {
        if (self) Fx::Fade(self->uninstallGroup.get(), 1.0f, 1.0f);
      }, self->gameObject());
    });
  });
  return engine::Status::Ok();
}

// Gives the file to the live object that handles its kind, or for mods and saves to the
// ModDatabase cache when that object is absent. Content that can't be parsed throws
// std::runtime_error, which OnFilesInstalled catches.
void WorkshopManager::HandleInstalledFile(const std::string& path, const std::string& type, const std::string& text) {
  ModDatabase* cache = ModDatabase::Instance;
  if (type == "mod") {
    if (Inventory* inventory = Inventory::Instance) {
      auto record = engine::Records::FromJson<ModItemData>(text);
      if (!record) throw std::runtime_error(record.error());
      engine::Status made = inventory->InitializeModItem(*record, path, false, std::nullopt, nullptr, -1, false);
      if (!made) throw std::runtime_error(made.error());
      return;
    }
    // With neither an inventory nor a cache there is nobody to take the mod; this is no error, and
    // the file simply stays on disk.
    if (!cache) return;
    auto record = engine::Records::FromJson<ModItemData>(text);
    if (!record) throw std::runtime_error(record.error());
    cache->AddPreloadedFile(*record, path);
    std::string fileName = FileNameWithoutExtension(path);
    // Each member of a pack is registered separately but under the pack's file name: "Cars.bmod"
    // with three members makes three entries, all with "Cars".
    if (record->IsPack()) {
      for (const ModItemData& member : record->combinedMods) cache->RegisterModData(member, fileName);
    } else {
      cache->RegisterModData(*record, fileName);
    }
  } else if (type == "save") {
    auto record = engine::Records::FromJson<ContraptionData>(text);
    if (!record) throw std::runtime_error(record.error());
    ContraptionManager* manager = ContraptionManager::Instance;
    if (manager && manager->contraptionLoader) {
      manager->contraptionLoader->InitializeContraption(*record, path, true, false);
    } else if (cache) {
      std::shared_ptr<engine::Sprite> icon;
      // An icon that fails to load leaves the pointer null, and the contraption is stored without
      // a picture rather than refused.
      if (auto texture = Utility::LoadCompressedTexture(record->icon)) {
        icon = engine::Sprite::Create(
            *texture, {0, 0, static_cast<float>((*texture)->width()), static_cast<float>((*texture)->height())});
      }
      cache->StoreContraption(*record, icon);
    }
  } else if (type == "map") {
    // Without a menu the map is not even parsed, so a malformed one causes no failure at this
    // point.
    if (!MenuManager::Instance) return;
    auto record = MapSaving::ReadMap(text);
    if (!record) throw std::runtime_error(record.error());
    MenuManager::Instance->InitializeCustomMap(*record, path, -1);
  }
}

void WorkshopManager::OnFileInstallFailed(const std::string& text) {
  // When several downloads of one work fail, the first failure clears the flag and shows its text;
  // the later ones stop here and do not restart the fades.
  if (!isInstallingFile) return;
  isInstallingFile = false;
  SetCloseButtonActive(true);
  engine::Ref<WorkshopManager> self = this;
  Fx::Fade(progressGroup.get(), 0.0f, 0.5f, [self, text] {
    if (!self) return;
    Fx::SetActive(self->progressGroup.get(), false);
    // Both groups go to alpha 0 before their contents are switched on, so the message and the
    // install button fade in instead of popping up.
    SetAlpha(self->informationGroup.get(), 0.0f);
    self->ShowInformation(text);
    SetAlpha(self->installGroup.get(), 0.0f);
    ShowButton(self->installButton.get(), true);
    Fx::Fade(self->informationGroup.get(), 1.0f, 0.5f);
    Fx::Fade(self->installGroup.get(), 1.0f, 0.5f);
  });
}

// Removes the files of the selected work that exist on disk, then swaps the uninstall button for
// the install button. It borrows isInstallingFile as its lock, which ends after two fades of half
// a second.
void WorkshopManager::UninstallWork() {
  if (isInstallingFile || !selectedCard) return;
  isInstallingFile = true;
  // The reveal left over from a recent install would otherwise fade the same group back to 1 and
  // replace the fade to 0 started below, since Fade kills the one running on its group.
  uninstallReveal_.Kill();
  WorkshopInstallsManager* installs = WorkshopInstallsManager::Instance;
  for (const WorkshopFile& file : selectedCard->itemData.files) {
    if (file.fileName.empty()) continue;
    auto path = GetPathByExtension(file);
    if (!path || !engine::Files::IsFile(*path)) continue;
    if (installs && installs->isCardsLoaded)
      installs->RemoveCardsOfFile(std::filesystem::path(*path).filename().string());
    // Must come before the deletion: HandleWorkUninstall reads the file to learn the members of a
    // pack or the record of a save. With the file gone, a pack would be removed as a single mod
    // and a save would stay in the scene.
    HandleWorkUninstall(DefineFileType(ExtensionOf(*path)), *path, std::nullopt);
    engine::Files::Delete(*path);
  }
  engine::Ref<WorkshopManager> self = this;
  Fx::Fade(informationGroup.get(), 0.0f, 0.5f);
  Fx::Fade(uninstallGroup.get(), 0.0f, 0.5f, [self] {
    if (!self) return;
    ShowButton(self->uninstallButton.get(), false);
    self->ShowInformation("Deleted successfully");
    SetAlpha(self->installGroup.get(), 0.0f);
    ShowButton(self->installButton.get(), true);
    Fx::Fade(self->informationGroup.get(), 1.0f, 0.5f, [self] {
      if (self) self->isInstallingFile = false;
    });
    Fx::Fade(self->installGroup.get(), 1.0f, 0.5f);
  });
}

// Undoes what HandleInstalledFile did, by the same choice between live object and cache. For a
// mod, installedData lets a caller name the exact record to remove; without it, the file at path
// decides.
void WorkshopManager::HandleWorkUninstall(const std::string& type, const std::string& path,
                                          const std::optional<ModItemData>& installedData) {
  ModDatabase* cache = ModDatabase::Instance;
  if (type == "mod") {
    if (Inventory* inventory = Inventory::Instance) {
      if (installedData) {
        inventory->RemoveModItem(path, installedData);
        return;
      }
      // A pack's cells are named after its members, and the cache would bring a deleted
      // file back into the next scene's spawn menu.
      auto text = engine::Files::ReadText(path, FileLimits::kModBytes);
      // A file that can't be read or parsed counts as a single mod, so removal by path is still
      // tried.
      auto record = text ? engine::Records::FromJson<ModItemData>(*text) : engine::Result<ModItemData>::Fail("");
      if (record && record->IsPack()) {
        for (const ModItemData& member : record->combinedMods) inventory->RemoveModItem(path, member);
      } else {
        inventory->RemoveModItem(path);
      }
      if (cache) cache->RemovePreloadedFile(path);
      return;
    }
    if (!cache) return;
    if (installedData) {
      cache->UnregisterModData(*installedData);
    } else {
      cache->RemovePreloadedFile(path);
    }
  } else if (type == "save") {
    if (!engine::Files::IsFile(path)) return;
    auto text = engine::Files::ReadText(path, FileLimits::kContraptionBytes);
    // An unreadable save leaves the scene and the cache as they are; UninstallWork still deletes
    // the file afterwards.
    if (!text) return;
    auto record = engine::Records::FromJson<ContraptionData>(*text);
    if (!record) return;
    ContraptionManager* manager = ContraptionManager::Instance;
    if (manager && manager->contraptionLoader) {
      manager->contraptionLoader->RemoveContraption(*record);
    } else if (cache) {
      // The cache is asked by the name inside the record, not by the file name, which is why the
      // save has to be parsed first.
      cache->RemoveContraption(record->name);
    }
  } else if (type == "map") {
    if (MenuManager::Instance) MenuManager::Instance->RemoveMap(path);
  }
}

}  // namespace game
