#pragma once
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "game/core/ModFolder.h"
#include "game/core/ModItemData.h"

namespace game {

class EditorTemplateCell;

// The mod file's writer and the naming of the files in the mods folder.
class ItemSaving : public ModFolder {
 public:
  // The file of a mod of that name. The name is cleaned into a plain file name first, so
  // no name can reach outside the mods folder; an empty one becomes "Untitled".
  static engine::Result<std::string> FilePath(const std::string& name);

  // Writes the record's JSON under its name, replacing the file there, and returns the
  // path. The old file stays whole when the write fails. With `showNotification` the
  // scene's dialogue says it was saved.
  static engine::Result<std::string> SaveItem(const ModItemData& modItemData, bool showNotification);
  // The same record written to a file that already holds it (a pack read from disk is
  // written back where it came from, whatever its name has become).
  static engine::Status WriteItem(const ModItemData& modItemData, const std::string& filePath);

  // Packs the entries' records, in order, into one file named `packName`, then removes
  // each entry the way the mod list deletes it. The pack is written before anything is
  // removed, so a failed write loses no mod.
  static engine::Result<std::string> CombineMods(const std::vector<EditorTemplateCell*>& modItems,
                                                 const std::string& packName);
};

}  // namespace game
