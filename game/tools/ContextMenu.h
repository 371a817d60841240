#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/ObjectMenu.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/tools/ContextActions.h"

namespace engine {
class RectTransform;
}

namespace game {

class HumanoidBehaviour;

// The object context menu: a double tap on an object opens a panel of entries for it,
// general ones, the object's own, saving and copying, and physics switches; some open a
// second panel with a list of choices.
class ContextMenu : public engine::Behaviour, public ObjectMenu {
 public:
  // A close right after opening would undo the press that opened the menu.
  static constexpr float kCloseCooldown = 0.1f;  // seconds of real time
  static constexpr int32_t kEndPosition = 30;
  static constexpr int32_t kTopPosition = 0;
  // The running pose; a fixed number, not the body's own run pose.
  static constexpr int32_t kRunAnimation = 19;
  // The layer "Disable collision" moves objects to.
  static constexpr int kNoCollisionLayer = 7;
  // Kept free between the menu and the screen's edges, in canvas units.
  static constexpr float kScreenMargin = 8;
  // Between the menu and the sub-list beside it.
  static constexpr float kExtraFieldGap = 6;
  static inline const std::array<std::string, 3> CollisionLayers{"Default", "Layer 2", "Layer 3"};

  engine::Ref<ContextActions> contextActions;
  static inline ContextMenu* instance = nullptr;
  // The menu panel and the second panel with its entry container.
  engine::Ref<engine::Transform> contextMenu;
  engine::Ref<engine::Transform> extraField;
  engine::Ref<engine::GameObject> hitObject;
  engine::Ref<PhysicalBehaviour> hitObjectBehaviour;
  bool isCloseCooldown = false;

  // Where entries go; both default to the menu's own object.
  engine::Ref<engine::Transform> buttonsList;
  engine::Ref<engine::Transform> extraList;
  std::vector<engine::Ref<engine::GameObject>> createdButtons;

  void Awake() override {
    instance = this;
    active = this;
  }
  void OnDestroy() override;

  void HideContextMenu() override;
  void ShowContextMenu(engine::GameObject* obj) override;
  engine::Routine CloseCooldown();
  void ManageButtons();
  void GenerateCollisionLayers();
  void GenerateEmotes();
  void GenerateExtraAnimations();

  engine::Transform* ListTransform(bool extra) const;
  void RemoveCreatedButtons();
  void RemoveExtraFieldButtons();

 private:
  void GeneralEntries(engine::Rigidbody2D* rb);
  // "Detach <name>" for every attachment riding on the object's firearm, at the top.
  void AttachmentEntries();
  void FightEntries(HumanoidBehaviour* body);
  void GenerateTeams();
  // The poses of the body the tapped part belongs to, at the top.
  void LivingEntries();
  void SaveEntries();
  void PhysicsEntries(engine::Rigidbody2D* rb);
  void ToggleExtraField(void (ContextMenu::*generate)());
  void NumberDialogue(const std::string& text, const std::string& preset, int limit,
                      void (ContextActions::*apply)(PhysicalBehaviour*));
  void WeightDialogue(engine::Rigidbody2D* rb);
  void SaveDialogue();
  void Copy();
  void SelectMenuObjectWhenNothingIs();
  bool PointerStillOn(engine::GameObject* obj) const;
  void PlaceAtPointer();
  void FitToEntries(engine::RectTransform& frame, float room);
  // The lowest the menu's bottom edge may go, from the bottom of its parent.
  float FloorAboveStopButtons(const engine::RectTransform& frame) const;
  // `at` moved so the whole menu stays between the screen's edges and above `floor`.
  engine::Vec2 KeptOnScreen(const engine::RectTransform& frame, const engine::RectTransform& parent, engine::Vec2 at,
                            bool hangsDown, float floor) const;
};

}  // namespace game
