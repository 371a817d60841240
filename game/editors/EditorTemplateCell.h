#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "game/editors/ModItemData.h"

namespace game {

// One entry of the item editor's list of the player's mods: a standalone mod or one
// member of a pack. So far what deleting an entry needs.
class EditorTemplateCell : public engine::Behaviour {
 public:
  // The file that holds the mod; for a pack member, the pack's file.
  std::string modPath;
  ModItemData modData;
  bool isPack = false;
  // Shared by every member entry of one pack, so a removal through one entry is seen by
  // the others.
  std::shared_ptr<ModItemData> packData;
  std::vector<engine::Ref<engine::GameObject>> pinnedDividers;

  // Removes the mod: a member leaves its pack (the pack file is written again, or deleted
  // with its last member), a standalone mod loses its file; the cache forgets it and the
  // entry is destroyed.
  void DeleteMod() { DeleteModKeeping({}); }
  // The same, but the file at `keepPath` is neither rewritten nor deleted: a pack just
  // written there holds this entry's record.
  void DeleteModKeeping(const std::string& keepPath);

 private:
  // True when the member was removed and its pack still has members.
  bool LeavePack(const std::string& keepPath);
  void DeleteStandalone(const std::string& keepPath);
};

}  // namespace game
