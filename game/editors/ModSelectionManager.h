#pragma once
#include <vector>

#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"

namespace game {

class EditorTemplateCell;

// Several entries of the mod list selected at once, to delete them together or combine
// them into a pack; a panel with those two buttons slides in while any is selected.
class ModSelectionManager : public engine::Behaviour {
 public:
  static inline ModSelectionManager* Instance = nullptr;

  std::vector<engine::Ref<EditorTemplateCell>> selectedMods;
  engine::Ref<engine::GameObject> operatePanel;
  engine::Ref<engine::Text> selectionText;
  float animationDuration = 1.0f;
  engine::Vec3 openPanelPosition;
  engine::Vec3 closedPanelPosition;
  engine::TweenHandle currentTween;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void OnDestroy() override;

  void SelectMod(bool value, EditorTemplateCell* mod);
  void SetPanel(bool value);
  void UpdateSelectionText();
  void DeleteSelected();
  void CombineSelected();

 private:
  void ClearSelection();
};

}  // namespace game
