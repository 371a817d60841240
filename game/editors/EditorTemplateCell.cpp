#include "game/editors/EditorTemplateCell.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Record.h"
#include "game/core/DialogueManager.h"
#include "game/editors/ItemEditor.h"
#include "game/editors/ItemSaving.h"
#include "game/editors/ModSelectionManager.h"
#include "game/scene/Inventory.h"
#include "game/scene/ModDatabase.h"

namespace game {

namespace {
bool SameRecord(const ModItemData& a, const ModItemData& b) {
  return engine::Records::ToJsonValue(a) == engine::Records::ToJsonValue(b);
}
}  // namespace

void EditorTemplateCell::Reflect(engine::ComponentType& t) {
  t.Op("Edit", &EditorTemplateCell::Edit);
  t.Op("DeleteModConfirmation", &EditorTemplateCell::DeleteModConfirmation);
  t.Op("HandleSelection", &EditorTemplateCell::HandleSelection);
}

void EditorTemplateCell::Edit() {
  if (ItemEditor* editor = ItemEditor::Instance) editor->EditItem(modData, nullptr, isPack, packData);
}

void EditorTemplateCell::DeleteModConfirmation() {
  DialogueManager* box = DialogueManager::Instance;
  if (!box) return;
  std::string text = isPack ? "Are you sure you want to remove this mod from the pack \"" +
                                  (packData ? packData->name : std::string()) + "\"? This action cannot be undone."
                            : "Are you sure you want to delete this modification?";
  engine::Ref<EditorTemplateCell> self = this;
  box->ConfigureButtons(
      [self] {
        if (self) self->DeleteMod();
      },
      {});
  box->ShowDialogue(DialogueType::Information, text, true, true, "Yes", "No", "");
}

void EditorTemplateCell::HandleSelection(bool value) {
  if (ModSelectionManager* selection = ModSelectionManager::Instance) selection->SelectMod(value, this);
}

void EditorTemplateCell::DeleteModKeeping(const std::string& keepPath) {
  if (isPack) {
    auto& members = packData ? packData->combinedMods : modData.combinedMods;
    bool listed = packData && std::any_of(members.begin(), members.end(),
                                          [&](const ModItemData& m) { return SameRecord(m, modData); });
    if (!listed) {
      Destroy(gameObject());
      return;
    }
    if (LeavePack(keepPath)) {
      Destroy(gameObject());
      return;
    }
    for (auto& divider : pinnedDividers)
      if (divider) Destroy(divider.get());
  }
  DeleteStandalone(keepPath);
  Destroy(gameObject());
}

bool EditorTemplateCell::LeavePack(const std::string& keepPath) {
  auto& members = packData->combinedMods;
  members.erase(std::find_if(members.begin(), members.end(),
                             [&](const ModItemData& m) { return SameRecord(m, modData); }));
  if (Inventory* inventory = Inventory::Instance) inventory->RemoveModItem(modPath, modData);
  if (members.empty()) return false;
  if (ModDatabase* cache = ModDatabase::Instance) cache->UpdatePreloadedFile(*packData, modPath);
  if (modPath != keepPath)
    if (auto written = ItemSaving::WriteItem(*packData, modPath); !written)
      engine::Log::Error("Failed to write the mod pack " + modPath + ": " + written.error());
  return true;
}

void EditorTemplateCell::DeleteStandalone(const std::string& keepPath) {
  if (Inventory* inventory = Inventory::Instance) inventory->RemoveModItem(modPath);
  if (ModDatabase* cache = ModDatabase::Instance) cache->RemovePreloadedFile(modPath);
  if (modPath == keepPath) return;
  if (auto deleted = engine::Files::Delete(modPath); !deleted) engine::Log::Error(deleted.error());
}

}  // namespace game
