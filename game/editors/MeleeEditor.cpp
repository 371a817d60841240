/*
 * Moves blade settings between a MeleeData record and the editor's controls, and keeps the
 * previews in step with them. Opening fills the controls without firing their change events, and
 * GetMeleeData later reads the same controls back, so the controls themselves hold the edited
 * values. The blade collider arrives separately through SetMeleeCollider; until it does, a change
 * of the stab angle does nothing to the preview. The lock screen uses that same collider to choose
 * which page shows when it is enabled.
 */
#include "game/editors/MeleeEditor.h"

#include <algorithm>

#include "game/core/Thing.h"
#include "game/editors/ItemEditor.h"
#include "game/living/SharpBehaviour.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool value) {
  if (go) go->SetActive(value);
}

// Drops empty references along with the given collider, so calling it with null still tidies the
// list.
template <typename T>
void Forget(std::vector<engine::Ref<T>>& list, const engine::Collider2D* collider) {
  std::erase_if(list, [collider](const engine::Ref<T>& c) { return !c || c.get() == collider; });
}
}  // namespace

void MeleeEditor::Reflect(engine::ComponentType& t) {
  t.Op("OnChangedStabAngle", &MeleeEditor::OnChangedStabAngle);
  t.Op("OnChangedAnyAngle", &MeleeEditor::OnChangedAnyAngle);
}

void MeleeEditor::StartEdit(const SharpBehaviour* sharp, engine::Transform* target) {
  if (!sharp) return;
  MeleeData data;
  data.anyAngle = false;
  data.stabAngle = sharp->stabAngle;
  data.damage = sharp->GetAverageDamage();
  if (auto* thing = sharp->gameObject()->GetComponent<Thing>(); thing && thing->grabPos) {
    engine::Vec3 grip = thing->grabPos->localPosition();
    data.grabPoint = {grip.x, grip.y};
  }
  StartEditByData(data, target);
}

void MeleeEditor::StartEditByData(const MeleeData& data, engine::Transform* target) {
  SetMeleeSettingsActive(true);
  if (stabAngleSlider) stabAngleSlider->SetValueWithoutNotify(data.stabAngle);
  if (anyAngleToggle) anyAngleToggle->SetIsOnWithoutNotify(data.anyAngle);
  for (auto& control : stabAngleSettingsGroup) Show(control, !data.anyAngle);
  if (damageInputField) damageInputField->SetTextWithoutNotify(std::to_string(data.damage));
  if (grabPointPreview && target) {
    // The grip is stored relative to the target: a target at (2, 1) with grip (0.5, -0.25) puts
    // the marker at (2.5, 0.75), and GetMeleeData subtracts the target's position to get the grip
    // back.
    engine::Vec3 at = target->position();
    grabPointPreview->transform()->SetPosition({at.x + data.grabPoint.x, at.y + data.grabPoint.y, kMarkerDepth});
  }
  editTarget = target;
}

void MeleeEditor::SetMeleeSettingsActive(bool value) {
  for (auto& panel : meleeSettings) Show(panel, value);
  if (!value) Show(stabAnglePreview, false);
  isEditingMelee = value;
}

MeleeData MeleeEditor::GetMeleeData() const {
  MeleeData data;
  data.anyAngle = anyAngleToggle && anyAngleToggle->isOn();
  data.stabAngle = stabAngleSlider ? stabAngleSlider->value() : 0.0f;
  // Damage that does not parse as a whole number is read as 0.
  data.damage = damageInputField ? ItemEditor::ParseWhole(damageInputField->text()).value_or(0) : 0;
  if (grabPointPreview && editTarget) {
    engine::Vec3 d = grabPointPreview->transform()->position() - editTarget->position();
    data.grabPoint = {d.x, d.y};
  }
  return data;
}

void MeleeEditor::SetMeleeCollider(engine::Collider2D* collider, engine::GameObject* cell, BladeColliderType type) {
  if (HasBladeCollider()) RemoveCollider();
  meleeCollider = collider;
  currentCell = cell;
  currentBladeType = type;
}

void MeleeEditor::RemoveCollider() {
  // The blade leaves the editor's lists before its object is destroyed, and the fields are cleared
  // last because the list search still compares against currentCell.
  engine::Collider2D* blade = meleeCollider.get();
  if (ItemEditor* editor = ItemEditor::Instance)
    for (EditableTarget* target : editor->EditedTargets()) {
      if (currentBladeType == BladeColliderType::Circle)
        Forget(target->circleColliders, blade);
      else
        Forget(target->boxColliders, blade);
      if (currentCell)
        std::erase_if(target->connectedColliderCells,
                      [this](const engine::Ref<engine::GameObject>& c) { return c == currentCell; });
    }
  if (blade) Destroy(blade->gameObject());
  if (currentCell) Destroy(currentCell.get());
  currentCell = nullptr;
  meleeCollider = nullptr;
}

void MeleeEditor::OnChangedStabAngle() {
  if (!HasBladeCollider() || !stabAnglePreview) return;
  // Showing the preview through SetPreviews also places it on the blade, which setting the angle
  // alone would not do.
  if (!stabAnglePreview->activeSelf()) SetPreviews(true);
  stabAnglePreview->transform()->SetEulerAngles({0, 0, stabAngleSlider ? stabAngleSlider->value() : 0.0f});
}

void MeleeEditor::OnChangedAnyAngle(bool value) {
  for (auto& control : stabAngleSettingsGroup) Show(control, !value);
  SetPreviews(!value);
  // SetPreviews(false) hides the grip marker too, so it is shown again here: the grip applies to
  // any angle as well.
  Show(grabPointPreview, true);
}

void MeleeEditor::SetPreviews(bool value) {
  // With any angle on there is no stab angle to show, so just the grip marker is turned on.
  if (value && anyAngleToggle && anyAngleToggle->isOn()) {
    Show(grabPointPreview, true);
    return;
  }
  if (value && stabAnglePreview && meleeCollider) {
    engine::Vec3 at = meleeCollider->transform()->position();
    engine::Vec2 offset = meleeCollider->offset();
    stabAnglePreview->transform()->SetPosition({at.x + offset.x, at.y + offset.y, 0});
  }
  Show(stabAnglePreview, value);
  Show(grabPointPreview, value);
  if (!value)
    if (ItemEditor* editor = ItemEditor::Instance) editor->HideMoveTool();
}

void MeleeEditorLockScreen::OnEnable() {
  bool blade = meleeEditor && meleeEditor->HasBladeCollider();
  if (lockScreen) lockScreen->SetActive(!blade);
  if (workScreen) workScreen->SetActive(blade);
  if (meleeEditor) meleeEditor->SetPreviews(blade);
}

void MeleeEditorLockScreen::OnDisable() {
  if (meleeEditor) meleeEditor->SetPreviews(false);
}

}  // namespace game
