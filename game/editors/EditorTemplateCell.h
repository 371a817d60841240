#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/ModItemData.h"

namespace game {

// One entry of the item editor's list of the player's mods: a standalone mod or one
// member of a pack, opened for editing, deleted or selected from its buttons.
class EditorTemplateCell : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> itemImage;
  engine::Ref<engine::Button> buttonBehaviour;
  engine::Ref<engine::Button> shareButton;
  engine::Ref<engine::Button> deleteButton;
  engine::Ref<engine::Toggle> selectionToggle;
  engine::Ref<engine::Text> nameText;
  // The file that holds the mod; for a pack member, the pack's file.
  std::string modPath;
  ModItemData modData;
  bool isPack = false;
  // Shared by every member entry of one pack, so a removal through one entry is seen by
  // the others.
  std::shared_ptr<ModItemData> packData;
  std::vector<engine::Ref<engine::GameObject>> pinnedDividers;

  static void Reflect(engine::ComponentType& t);

  // A copied entry's buttons lose what code bound to them: the list binds each new entry's
  // edit, share, delete and selection controls to the entry itself.
  void BindControls();
  void Edit();
  void DeleteModConfirmation();
  void HandleSelection(bool value);
  // Shares the mod's file with a picture of the built mod.
  void Share();
  // The backdrop behind a shot: 2 x size x aspect wide and 2 x size high.
  static void SetPreviewBackground(engine::Transform* background, float size, float aspect);
  static constexpr const char* kScreenshotName = "shared_screenshot.png";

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
  engine::Routine ShareRoutine();
};

}  // namespace game
