/*
 * Turns mod item records into JSON files in the mods folder. SaveItem derives the path from the
 * record's name and leaves the writing to WriteItem, which can also be given a path directly.
 * CombineMods builds on SaveItem and touches the separate entries' files and the editor's list
 * only once the pack is on disk.
 */
#include "game/editors/ItemSaving.h"

#include "engine/io/Files.h"
#include "engine/io/Guid.h"
#include "engine/io/Paths.h"
#include "engine/io/Record.h"
#include "game/core/DialogueManager.h"
#include "game/editors/EditorTemplateCell.h"
#include "game/editors/ItemEditor.h"
#include "game/scene/ModDatabase.h"

namespace game {

engine::Result<std::string> ItemSaving::FilePath(const std::string& name) {
  // The ending is added after cleaning, so the cleaning cannot alter it.
  std::string file = engine::Paths::SanitizeFileName(name) + ending;
  return engine::Paths::ResolveInside(path(), file);
}

engine::Status ItemSaving::WriteItem(const ModItemData& modItemData, const std::string& filePath) {
  if (auto made = engine::Files::CreateDirectory(path()); !made) return made;
  return engine::Files::WriteAtomic(filePath, engine::Records::ToJson(modItemData));
}

engine::Result<std::string> ItemSaving::SaveItem(const ModItemData& modItemData, bool showNotification) {
  if (auto made = engine::Files::CreateDirectory(path()); !made) return engine::Result<std::string>::Fail(made.error());
  auto file = FilePath(modItemData.name);
  if (!file) return file;
  if (auto written = WriteItem(modItemData, *file); !written)
    return engine::Result<std::string>::Fail(written.error());
  if (showNotification)
    if (DialogueManager* dialogue = DialogueManager::Instance) {
      dialogue->ConfigureButtons({}, {});
      dialogue->ShowDialogue(DialogueType::Information, modItemData.name + " successfully saved", true, false, "Ok",
                             "", "");
    }
  return file;
}

engine::Result<std::string> ItemSaving::CombineMods(const std::vector<EditorTemplateCell*>& modItems,
                                                    const std::string& packName) {
  ModItemData pack;
  pack.name = packName;
  pack.version = "";
  for (EditorTemplateCell* entry : modItems) {
    if (!entry) continue;
    // The new id goes into the cell's own record before the copy is taken, so both carry the same
    // one.
    if (ModDatabase::IsBlank(entry->modData.uuid)) entry->modData.uuid = engine::Guid::NewV4();
    pack.combinedMods.push_back(entry->modData);
  }
  auto written = SaveItem(pack, true);
  if (!written) return written;
  // The pack's path is passed along because an entry may share the pack's name, and then its file
  // is the pack just written.
  for (EditorTemplateCell* entry : modItems)
    if (entry) entry->DeleteModKeeping(*written);
  if (ItemEditor* editor = ItemEditor::Instance) editor->ListMod(pack, *written, -1, true);
  return written;
}

}  // namespace game
