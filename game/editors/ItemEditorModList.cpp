/*
 * Fills the editor's mod list and installs the mod files a player picks. A pick runs from
 * LoadModFiles to InstallModFiles, which checks a record, retires the listed entry of the same
 * name, copies the file and passes the record to ListMod. ListMod leaves the work to the scene's
 * inventory when that inventory belongs to this editor; otherwise it updates the preload cache and
 * adds the entries itself. New entries are collected in spawnedModListCells, which the next
 * install searches by name.
 */
#include <filesystem>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Record.h"
#include "engine/object/Templates.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/core/FileLimits.h"
#include "game/core/FileNames.h"
#include "game/core/DialogueManager.h"
#include "game/core/Utility.h"
#include "game/editors/ItemEditor.h"
#include "game/editors/ItemSaving.h"
#include "game/scene/Inventory.h"
#include "game/scene/ModDatabase.h"

namespace game {

namespace {

// Without a dialogue box in the scene the message is dropped, so callers that need a trace also
// write to the log.
void Inform(const std::string& text) {
  DialogueManager* box = DialogueManager::Instance;
  if (!box) return;
  box->ConfigureButtons({}, {});
  box->ShowDialogue(DialogueType::Information, text, true, false, "Ok", "", "");
}

}  // namespace

// Falls back step by step: the record's own icon, then its first texture at that texture's pixels
// per unit, then null. Icon bytes that fail to decode also lead on to the texture.
std::shared_ptr<engine::Sprite> ItemEditor::ModIcon(const ModItemData& record) {
  if (!record.icon.empty())
    if (auto texture = Utility::CreateTextureFromBytes(record.icon, 512))
      return Utility::CreateSpriteFromTexture(*texture, 100, true);
  if (!record.textures.empty())
    if (auto texture = Utility::CreateTextureFromBytes(record.textures[0].bytes, ItemSaving::textureSize))
      return Utility::CreateSpriteFromTexture(*texture, record.textures[0].pixelsPerUnit, true);
  return nullptr;
}

// Returns the new entry, or null when the scene lacks the list or the template has no
// EditorTemplateCell. The entry stays out of spawnedModListCells in both failing cases.
EditorTemplateCell* ItemEditor::AddToModList(const ModItemData& modData, const std::shared_ptr<engine::Sprite>& icon,
                                             const std::string& modPath, int siblingIndex, bool isPack,
                                             const std::shared_ptr<ModItemData>& packData,
                                             const std::vector<engine::Ref<engine::GameObject>>& dividers) {
  if (modListEmptyInformation && modListEmptyInformation->activeSelf()) modListEmptyInformation->SetActive(false);
  if (!modListTemplate || !modListContent) return nullptr;
  engine::GameObject* go = engine::Instantiate(modListTemplate.get(), modListContent.get());
  auto* entry = go->GetComponent<EditorTemplateCell>();
  if (!entry) {
    Destroy(go);
    return nullptr;
  }
  if (entry->nameText) entry->nameText->text = modData.name;
  if (entry->itemImage) entry->itemImage->sprite = icon;
  entry->modPath = modPath;
  entry->modData = modData;
  entry->isPack = isPack;
  entry->packData = packData;
  entry->BindControls();
  if (!dividers.empty()) {
    entry->pinnedDividers = dividers;
    // Moves the pack's closing line behind the entry just added. With label and line already
    // placed, adding A gives label, line, A and then label, A, line; adding B ends as label, A, B,
    // line.
    if (dividers.size() > 1 && dividers[1]) dividers[1]->transform()->SetAsLastSibling();
  }
  spawnedModListCells.push_back(entry);
  // An index of -1 means no place was asked for, and the entry stays where it was created.
  if (siblingIndex != -1) go->transform()->SetSiblingIndex(siblingIndex);
  go->SetActive(true);
  return entry;
}

// Gives null when the scene has no such divider or no list, so users of the returned value have to
// test it, as AddToModList does with the closing line.
engine::GameObject* ItemEditor::SpawnDivider(bool isLabel, const std::string& text) {
  engine::GameObject* source = isLabel ? labelDivider.get() : divider.get();
  if (!source || !modListContent) return nullptr;
  engine::GameObject* go = engine::Instantiate(source, modListContent.get());
  go->transform()->SetAsLastSibling();
  if (isLabel && go->transform()->childCount() > 0)
    if (auto* label = go->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()) label->text = text;
  go->SetActive(true);
  return go;
}

engine::Status ItemEditor::ListMod(const ModItemData& record, const std::string& path, int siblingIndex,
                                   bool onlyForEditor) {
  // In a scene with an inventory the mod gets its spawn cell too, and the inventory hands
  // the entry (or the pack's entries and dividers) back to this list.
  if (Inventory* inventory = Inventory::Instance; inventory && inventory->itemEditor.get() == this) {
    // A pack takes this path without siblingIndex and reports Ok whatever LoadModPack does, since
    // no status is taken from that call. A single mod passes its index on and returns the
    // inventory's own status.
    if (record.IsPack()) {
      inventory->LoadModPack(record, path, onlyForEditor, false);
      return engine::Status::Ok();
    }
    return inventory->InitializeModItem(record, path, false, std::nullopt, nullptr, siblingIndex, false);
  }
  if (ModDatabase* cache = ModDatabase::Instance; cache && !onlyForEditor) {
    // The old record under this path is dropped first, so a reinstalled file is cached with its
    // new content.
    cache->RemovePreloadedFile(path);
    cache->AddPreloadedFile(record, path);
  }
  if (record.IsPack()) ListPack(record, path);
  else ListSingleMod(record, ModIcon(record), path, siblingIndex);
  return engine::Status::Ok();
}

void ItemEditor::ListSingleMod(const ModItemData& mod, const std::shared_ptr<engine::Sprite>& icon,
                               const std::string& path, int siblingIndex) {
  AddToModList(mod, icon, path, siblingIndex, false, nullptr, {});
}

// One record shared by every member's entry, so a removal through one is seen by all.
std::vector<engine::Ref<engine::GameObject>> ItemEditor::ListPack(const ModItemData& record, const std::string& path) {
  // The copy lives as long as an entry holds it, independent of the caller's record.
  auto pack = std::make_shared<ModItemData>(record);
  // A braced list is evaluated from left to right, so the label is placed before the closing line.
  // Members then go between the two as they are added.
  std::vector<engine::Ref<engine::GameObject>> dividers{SpawnDivider(true, record.name), SpawnDivider(false, "")};
  // Members have no file of their own, so their entries carry the path of the pack's file.
  for (const ModItemData& member : pack->combinedMods)
    AddToModList(member, ModIcon(member), path, -1, true, pack, dividers);
  return dividers;
}

// Does nothing while a picker is already open. The picker and the permission request answer later,
// so the callbacks hold a Ref to the editor and test it before use, in case the editor is gone by
// then.
void ItemEditor::LoadModFiles() {
  engine::IFilePicker& picker = engine::Platform::FilePicker();
  if (picker.isBusy()) return;
  engine::Ref<ItemEditor> self = this;
  auto open = [self] {
    engine::FilePickRequest request;
    request.multiple = true;
    // The picker accepts all types; InstallModFiles does the filtering by file ending.
    request.types = {"*/*"};
    engine::Platform::FilePicker().Pick(request, [self](std::vector<std::string> paths) {
      if (self) self->InstallModFiles(paths);
    });
  };
  if (picker.HasPermission()) {
    open();
    return;
  }
  picker.RequestPermission([open](bool granted) {
    if (granted) {
      open();
      return;
    }
    engine::Log::Info("Permission denied");
    Inform("Permission to access files was denied");
  });
}

void ItemEditor::InstallModFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) {
    engine::Log::Info("Operation cancelled or no files selected");
    Inform("Operation cancelled or no files selected");
    return;
  }
  std::vector<std::string> installed, errors;
  bool wrongEnding = false;
  for (const std::string& chosen : paths) {
    std::string fileName = std::filesystem::path(chosen).filename().string();
    // A wrong ending ends the call at once when it is the sole file picked. Among several files it
    // is noted as an error and the others are still tried.
    if (!chosen.ends_with(ItemSaving::ending)) {
      if (paths.size() == 1) {
        Inform(std::string("Error: The mod file must end with ") + ItemSaving::ending);
        return;
      }
      wrongEnding = true;
      errors.push_back(fileName + ": the mod file must end with " + ItemSaving::ending);
      continue;
    }
    try {
      // Everything is checked before anything is taken: a refused file changes nothing,
      // here or where the player picked it.
      auto text = engine::Files::ReadText(chosen, FileLimits::kModBytes);
      // Failed results are turned into exceptions so that one handler below logs and records them,
      // and the loop goes on with the next file.
      if (!text) throw std::runtime_error(text.error());
      if (text->empty()) continue;
      auto record = engine::Records::FromJson<ModItemData>(*text);
      if (!record) throw std::runtime_error(record.error());
      // A record's name names its file, so it must be a file name as it stands.
      if (!IsPortableName(record->name)) throw std::runtime_error("invalid name \"" + record->name + "\"");
      if (engine::Status usable = Inventory::CheckMod(*record); !usable) throw std::runtime_error(usable.error());
      // The destination comes from the record's name, not from the picked file's name, so a
      // renamed copy of a mod still lands on that mod's file.
      auto target = ItemSaving::FilePath(record->name);
      if (!target) throw std::runtime_error(target.error());
      // Remembers where an entry of the same name stood, so the new version takes its place in the
      // list; -1 means there was none.
      int position = -1;
      for (auto it = spawnedModListCells.begin(); it != spawnedModListCells.end(); ++it) {
        if (!*it || (*it)->modData.name != record->name) continue;
        position = (*it)->transform()->GetSiblingIndex();
        (*it)->gameObject()->SetActive(false);
        Destroy((*it)->gameObject());
        // Erasing invalidates the iterator, so the loop has to stop right after it.
        spawnedModListCells.erase(it);
        break;
      }
      // A copy: the picked file stays where the player keeps it. A file picked from the
      // mods folder itself is already where it belongs.
      if (std::filesystem::path(chosen).lexically_normal() != std::filesystem::path(*target).lexically_normal()) {
        engine::Status made = engine::Files::CreateDirectory(ItemSaving::path());
        if (!made) throw std::runtime_error(made.error());
        engine::Status copied = engine::Files::Copy(chosen, *target);
        if (!copied) throw std::runtime_error(copied.error());
      }
      // The item registered under this path is removed before ListMod registers the new record
      // under the same path.
      if (Inventory* inventory = Inventory::Instance) inventory->RemoveModItem(*target);
      engine::Status listed = ListMod(*record, *target, position, false);
      if (!listed) throw std::runtime_error(listed.error());
      installed.push_back(record->name);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Failed to load mod file: ") + e.what());
      errors.push_back(fileName + ": " + e.what());
    }
  }
  // One report of the whole pick: what went in, then every refusal with its reason.
  auto joined = [](const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    // The separator goes in front of a part once something has been written, so there is none at
    // either end.
    for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
    return out;
  };
  // With A and B installed and one file refused, the message reads "A, B successfully installed",
  // a blank line, then "Error: " with the refused file's name and reason.
  std::string message = installed.empty() ? "" : joined(installed, ", ") + " successfully installed";
  if (!errors.empty()) message += (message.empty() ? "" : "\n\n") + std::string("Error: ") + joined(errors, "\n");
  if (!message.empty()) Inform(message);
  if (wrongEnding) engine::Log::Info("One or more files were not installed due to incorrect file extension.");
}

}  // namespace game
