/*
 * Lets a handle either move a circle collider or set its radius, and mirrors the change in the
 * drawn outline. A press switches the camera off and hides the other radius handles; release
 * undoes both.
 */
#include "game/editors/PointMoving.h"

#include <cmath>

#include "game/tools/CameraMovement.h"

namespace game {

namespace {
// The older handles switch the camera controller off rather than blocking its pan.
void SetCameraEnabled(bool value) {
  if (CameraMovement* camera = CameraMovement::Instance) camera->SetEnabled(value);
}
}  // namespace

void PointMoving::Awake() {
  tr = transform();
  if (circle) {
    engine::Vec3 at = circle->transform()->position();
    // The outline's offset is counted from this starting position, not from the last drag.
    standartPos = {at.x, at.y};
  }
}

void PointMoving::SetRadiusHandlesActive(bool value) {
  for (auto& handle : xPoints)
    if (handle && handle.get() != transform()) handle->gameObject()->SetActive(value);
}

void PointMoving::OnPointerPress(engine::Vec3 pointer) {
  (void)pointer;
  SetCameraEnabled(false);
  if (circle) startPos = circle->transform()->position();
  SetRadiusHandlesActive(false);
}

void PointMoving::OnPointerDrag(engine::Vec3 pointer) {
  if (move) {
    if (circle) {
      circle->transform()->SetPosition({pointer.x, pointer.y, 0});
      engine::Vec3 at = circle->transform()->position();
      if (drawCircle) drawCircle->offset = {at.x - standartPos.x, at.y - standartPos.y};
    } else {
      transform()->SetPosition({pointer.x, pointer.y, -2});
    }
    return;
  }
  engine::Vec3 at = transform()->position();
  transform()->SetPosition({pointer.x, at.y, -2});
  // Pulled to either side the radius stays positive: with the centre at x 1, a pointer at 3.5 or
  // at -1.5 gives 2.5.
  distance = std::fabs(startPos.x - pointer.x);
  if (circle) circle->SetRadius(distance);
  if (drawCircle) drawCircle->radius = distance;
}

void PointMoving::OnPointerRelease() {
  SetCameraEnabled(true);
  if (movePoints) {
    engine::Vec3 local = transform()->localPosition();
    // The other handles go to the mirrored x, so one released at local x 2 puts them at -2.
    for (auto& handle : xPoints)
      if (handle && handle.get() != transform()) handle->SetLocalPosition({-local.x, local.y, -1});
  }
  SetRadiusHandlesActive(true);
}

}  // namespace game
