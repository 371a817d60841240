/*
 * Keeps the list of selected mods and runs the delete and combine actions on it after the player
 * confirms. SelectMod updates the list, the sliding panel and the count text together, and
 * ClearSelection resets all three once an action has run. The dialogue callbacks run later, so
 * they hold a reference to the manager and check it before use. Awake must run before the panel
 * slides, since it records the two positions SetPanel moves between.
 */
#include "game/editors/ModSelectionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"
#include "game/core/DialogueManager.h"
#include "game/editors/EditorTemplateCell.h"
#include "game/editors/ItemSaving.h"

namespace game {

namespace {
constexpr float kPanelTravel = 700.0f;
constexpr float kNameDialogueDelay = 0.1f;
}  // namespace

void ModSelectionManager::Reflect(engine::ComponentType& t) {
  t.Op("DeleteSelected", &ModSelectionManager::DeleteSelected);
  t.Op("CombineSelected", &ModSelectionManager::CombineSelected);
}

void ModSelectionManager::Awake() {
  Instance = this;
  if (!operatePanel) return;
  operatePanel->SetActive(false);
  // The scene's own layout is taken as the open position; the closed one lies 700 units further
  // along x, so a panel laid out at x 500 waits at 1200.
  openPanelPosition = operatePanel->transform()->position();
  closedPanelPosition = openPanelPosition + engine::Vec3{kPanelTravel, 0, 0};
  operatePanel->transform()->SetPosition(closedPanelPosition);
}

void ModSelectionManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ModSelectionManager::SelectMod(bool value, EditorTemplateCell* mod) {
  if (!mod) return;
  // Looking the entry up first keeps it from being listed twice and makes deselecting an unlisted
  // one harmless.
  auto it = std::find(selectedMods.begin(), selectedMods.end(), engine::Ref<EditorTemplateCell>(mod));
  if (value && it == selectedMods.end()) selectedMods.push_back(mod);
  if (!value && it != selectedMods.end()) selectedMods.erase(it);
  if (selectedMods.size() == 1 && operatePanel && !operatePanel->activeSelf())
    SetPanel(true);
  else if (selectedMods.empty())
    SetPanel(false);
  UpdateSelectionText();
}

void ModSelectionManager::SetPanel(bool value) {
  if (!operatePanel) return;
  // Stops the earlier slide so that two tweens do not pull the panel different ways.
  currentTween.Kill();
  engine::Ref<ModSelectionManager> self = this;
  engine::Ref<engine::GameObject> panel = operatePanel;
  if (value) operatePanel->SetActive(true);
  // Unscaled time keeps the slide running even when game time is stopped.
  currentTween = engine::Tweens::Move(operatePanel->transform(), value ? openPanelPosition : closedPanelPosition,
                                      animationDuration)
                     .SetUpdate(engine::UpdateKind::Unscaled)
                     .OnComplete([self, panel, value] {
                       // A closing panel stays active until the slide ends, otherwise the movement
                       // would not be seen.
                       if (!value && panel) panel->SetActive(false);
                       if (self) self->currentTween = {};
                     });
}

void ModSelectionManager::UpdateSelectionText() {
  if (!selectionText) return;
  size_t count = selectedMods.size();
  selectionText->text = "Selected " + std::to_string(count) + " " + (count == 1 ? "Mod" : "Mods");
}

void ModSelectionManager::ClearSelection() {
  selectedMods.clear();
  SetPanel(false);
  UpdateSelectionText();
}

void ModSelectionManager::DeleteSelected() {
  DialogueManager* box = DialogueManager::Instance;
  if (!box) return;
  engine::Ref<ModSelectionManager> self = this;
  box->ConfigureButtons(
      [self] {
        if (!self) return;
        // Loops over a copy, so the iteration stays valid if deleting a mod changes the selection.
        auto chosen = self->selectedMods;
        for (auto& mod : chosen)
          if (mod) mod->DeleteMod();
        self->ClearSelection();
      },
      {});
  box->ShowDialogue(DialogueType::Information,
                    "Are you sure you want to delete " + std::to_string(selectedMods.size()) +
                        " selected mods? You cannot undo this action",
                    true, true, "Yes", "No", "");
}

void ModSelectionManager::CombineSelected() {
  DialogueManager* box = DialogueManager::Instance;
  if (!box) return;
  engine::Ref<ModSelectionManager> self = this;
  // Second step of combining, run after the first dialogue is confirmed; the name is read when
  // Apply is pressed, not when the dialogue opens.
  auto askName = [self] {
    DialogueManager* named = DialogueManager::Instance;
    if (!self || !named) return;
    named->ConfigureButtons(
        [self, named] {
          if (!self) return;
          std::vector<EditorTemplateCell*> entries;
          for (auto& mod : self->selectedMods)
            if (mod) entries.push_back(mod.get());
          auto written = ItemSaving::CombineMods(entries, named->GetValueFromInputField());
          // A failed write is logged, and the selection is cleared either way.
          if (!written) engine::Log::Error("Failed to write the mod pack: " + written.error());
          self->ClearSelection();
        },
        {});
    named->ShowDialogue(DialogueType::InputField, "Enter a name for the new mod pack", true, true, "Apply", "Cancel",
                        "Untitled");
  };
  box->ConfigureButtons(
      [askName, self] {
        // The dialogue closes after this action; the next one opens once it has.
        engine::Tweens::DelayedCall(kNameDialogueDelay, askName, true, self.get());
      },
      {});
  box->ShowDialogue(DialogueType::Information,
                    "Are you sure you want to combine " + std::to_string(selectedMods.size()) +
                        " mods into a single file (mod pack)? You cannot undo this action.",
                    true, true, "Yes", "No", "");
}

}  // namespace game
