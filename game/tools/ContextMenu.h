#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

// The object context menu. So far: the shared press counter, opening for an object
// (which builds that object's own entries) and closing.
class ContextMenu : public engine::Behaviour {
 public:
  // A close right after opening would undo the press that opened the menu.
  static constexpr double kCloseCooldown = 0.1;  // seconds of real time

  static inline ContextMenu* instance = nullptr;
  static inline bool isContextOpened = false;

  // Presses counted by every physical object; two within a short window open the menu.
  int32_t contextClicks = 0;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Transform> buttonsList;
  engine::Ref<engine::Transform> extraList;
  std::vector<engine::Ref<engine::GameObject>> createdButtons;

  void Awake() override { instance = this; }
  void OnDestroy() override;

  void HideContextMenu();
  void ShowContextMenu(engine::GameObject* obj);

  engine::Transform* ListTransform(bool extra) const;

 private:
  void RemoveCreatedButtons();
  double closeBlockedUntil_ = -1.0;
};

}  // namespace game
