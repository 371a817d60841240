/*
 * Drives one handle of an editable box. A press turns the camera controller off and hides the
 * other handles; a drag either moves the whole box or changes its size along one axis; a release
 * turns the camera on again, repositions the handles marked in movePoints and shows the others
 * again.
 */
#include "game/editors/BoxEditor.h"

#include <algorithm>
#include <cmath>

#include "game/tools/CameraMovement.h"

namespace game {

namespace {
// The older handles switch the camera controller off rather than blocking its pan.
void SetCameraEnabled(bool value) {
  if (CameraMovement* camera = CameraMovement::Instance) camera->SetEnabled(value);
}
}  // namespace

void BoxEditor::Awake() {
  tr = transform();
  if (box) {
    // The starting place from which OnPointerDrag measures the offset of a moved box.
    engine::Vec3 at = box->transform()->position();
    standartPos = {at.x, at.y};
  }
}

void BoxEditor::SetSiblingsActive(bool value) {
  for (auto& point : points)
    if (point && point.get() != gameObject()) point->SetActive(value);
}

void BoxEditor::OnPointerPress(engine::Vec3 pointer) {
  (void)pointer;
  SetCameraEnabled(false);
  if (box) startPos = box->transform()->position();
  SetSiblingsActive(false);
}

void BoxEditor::OnPointerDrag(engine::Vec3 pointer) {
  if (!box) return;
  if (move) {
    box->transform()->SetPosition({pointer.x, pointer.y, 0});
    engine::Vec3 at = box->transform()->position();
    if (drawCollider) drawCollider->offset = {at.x - standartPos.x, at.y - standartPos.y};
    return;
  }
  // With the box at x = 0 and the pointer at 3, b is -3, the multiplier 1 and the distance -3, so
  // along is 3; with the pointer at -3 the multiplier turns to -1 and along is -3. The sign of the
  // pull is kept for the handle, while the size sees only its length.
  float b = yAxis ? startPos.y - pointer.y : startPos.x - pointer.x;
  multiplier = b > 0 ? -1 : 1;
  distance = -std::fabs(b);
  engine::Vec3 extents = box->bounds().extents;
  engine::Vec2 current = box->size();
  float half = yAxis ? extents.y : extents.x;
  size = std::max(kSmallestSize, half - distance);
  box->SetSize(yAxis ? engine::Vec2{current.x, size} : engine::Vec2{size, current.y});
  engine::Vec3 local = transform()->localPosition();
  float along = -(distance * static_cast<float>(multiplier));
  transform()->SetLocalPosition(yAxis ? engine::Vec3{local.x, along, -1} : engine::Vec3{along, local.y, -1});
}

void BoxEditor::OnPointerRelease() {
  SetCameraEnabled(true);
  engine::Vec3 local = transform()->localPosition();
  for (size_t i = 0; i < points.size(); ++i) {
    if (!points[i] || points[i].get() == gameObject()) continue;
    // A marked handle goes to the mirrored place: this one at (2, 0) sends it to (-2, 0).
    if (i < movePoints.size() && movePoints[i]) points[i]->transform()->SetLocalPosition({-local.x, -local.y, -1});
  }
  SetSiblingsActive(true);
}

}  // namespace game
