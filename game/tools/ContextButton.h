#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "game/core/StartButtons.h"

namespace game {

// The entries of the object context menu: the scene's first ContextButton is the
// service that makes them from its templates and owns the fixed entries; every entry
// carries one too, with its caption and action.
class ContextButton : public engine::Behaviour {
 public:
  using StartButtons = ::game::StartButtons;

  static inline ContextButton* instance = nullptr;

  // On the service: a pressable entry whose first child shows the caption, a separator,
  // and the fixed entries made once at its start.
  engine::Ref<engine::GameObject> buttonTemplate;
  engine::Ref<engine::GameObject> borderTemplate;
  std::vector<StartButtons> startButtons;

  // On an entry.
  std::string text;
  std::function<void()> action;
  bool inExtraList = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Makes a button under the menu's list (or its extra list) at the custom index when
  // asked, else at the default one, and records it among the menu's created buttons.
  static ContextButton* Create(const std::string& text, std::function<void()> action, int32_t defaultSiblingIndex,
                               bool useCustomIndex, int32_t customIndex, bool border, bool extraList);
  static void CreateBorder(int32_t sibling);
  static void ClearButtons();
  static void ClearExtraFieldButtons();
  static engine::Transform* GetLastButton();
  // A press: the button's action, then the menu's own.
  void Click();
};

}  // namespace game
