/*
 * Turns a press, drag and release on a corner into the element's StartResizing, Resize and
 * StopResizing, with camera movement blocked in between.
 */
#include "game/editors/MapElementResizeHandle.h"

#include "game/editors/MapElement.h"
#include "game/tools/CameraMovement.h"

namespace game {

void MapElementResizeHandle::OnPointerPress(engine::Vec3 pointer) {
  if (!mapElement) return;
  isDragging = true;
  mapElement->StartResizing(handleIndex, pointer);
  CameraMovement::isMovementBlocked = true;
}

void MapElementResizeHandle::OnPointerDrag(engine::Vec3 pointer) {
  if (isDragging && mapElement) mapElement->Resize(pointer);
}

void MapElementResizeHandle::OnPointerRelease() {
  if (!isDragging) return;
  isDragging = false;
  if (mapElement) mapElement->StopResizing();
  // Reached even if the element vanished mid-drag, so the camera is freed.
  CameraMovement::isMovementBlocked = false;
}

}  // namespace game
