/*
 * A press starts a drag that blocks the camera, Update then carries the handle and its collider
 * point along with the pointer, and the end of the drag unblocks the camera.
 */
#include "game/editors/PolygonHandle.h"

#include "engine/input/Input.h"
#include "game/core/Utility.h"
#include "game/editors/EditorHandleScale.h"
#include "game/editors/MapEditor.h"
#include "game/editors/MapElement.h"
#include "game/editors/PolygonColliderEditor.h"
#include "game/tools/CameraMovement.h"

namespace game {

namespace {
constexpr float kScaleFactor = 0.3f;
}  // namespace

void PolygonHandle::StartDragging() {
  isDragging = true;
  CameraMovement::isMovementBlocked = true;
  if (MapEditor* editor = MapEditor::Instance)
    if (MapElement* element = editor->selectedMapElement.get()) element->OnPointerRelease();
}

void PolygonHandle::StopDragging() {
  // The camera block is shared, so a release without a drag must leave it alone.
  if (!isDragging) return;
  isDragging = false;
  CameraMovement::isMovementBlocked = false;
}

void PolygonHandle::AdjustSize() {
  float s = EditorHandleScale(kScaleFactor, minScale, mxScale);
  transform()->SetLocalScale({s, s, 0});
}

void PolygonHandle::OnPointerPress(engine::Vec3 pointer) {
  (void)pointer;
  StartDragging();
}

void PolygonHandle::Update() {
  if (isDragging) {
    engine::Vec3 pointer = Utility::mousePosition();
    transform()->SetPosition({pointer.x, pointer.y, 0});
    if (polygonCollider) {
      std::vector<engine::Vec2> points = polygonCollider->points();
      if (pointIndex >= 0 && pointIndex < static_cast<int>(points.size())) {
        // The local position is stored as the point unchanged, so the handle's parent must share
        // the collider's space.
        engine::Vec3 local = transform()->localPosition();
        points[pointIndex] = {local.x, local.y};
        polygonCollider->SetPoints(points);
      }
    }
    if (polygonEditor) polygonEditor->UpdateLineRendererAndIndicators();
    // Testing the held state too ends the drag even if the frame of the release was missed.
    if (engine::Input::GetMouseButtonUp(0) || !engine::Input::GetMouseButton(0)) StopDragging();
  }
  AdjustSize();
}

}  // namespace game
