/*
 * Drags the gizmo's target by one handle. A press blocks the competing tools and records the gap
 * to the pointer, dragging applies it on the handle's axis, and release gives the tools back.
 */
#include "game/editors/MoveToolPoint.h"

#include "game/tools/CameraMovement.h"
#include "game/tools/DragTool.h"
#include "game/tools/SelectingManager.h"

namespace game {

namespace {
void HoldTools(bool held) {
  CameraMovement::isMovementBlocked = held;
  if (DragTool::Instance) DragTool::Instance->canDrag = !held;
  SelectingManager::canWork = !held;
}
}  // namespace

engine::Transform* MoveToolPoint::Target() const { return mainManager ? mainManager->target.get() : nullptr; }

void MoveToolPoint::OnPointerPress(engine::Vec3 pointer) {
  HoldTools(true);
  engine::Transform* target = Target();
  if (!target) return;
  engine::Vec3 at = target->position();
  target->SetPosition({at.x, at.y, 0});
  // Keeps the grabbed point under the pointer: target x 2 pressed at 2.5 gives -0.5, so dragging
  // to 4 puts it at 3.5, not 4.
  offset = target->position() - pointer;
}

void MoveToolPoint::OnPointerDrag(engine::Vec3 pointer) {
  engine::Transform* target = Target();
  if (!target) return;
  engine::Vec3 p = pointer + offset;
  engine::Vec3 at = target->position();
  switch (axis) {
    case kBoth: target->SetPosition({p.x, p.y, at.z}); break;
    case kY: target->SetPosition({at.x, p.y, at.z}); break;
    case kX: target->SetPosition({p.x, at.y, at.z}); break;
    default: break;
  }
}

void MoveToolPoint::OnPointerRelease() {
  // Runs before the target check, so the tools come back even if the target is gone.
  HoldTools(false);
  if (engine::Transform* target = Target()) {
    engine::Vec3 at = target->position();
    target->SetPosition({at.x, at.y, kRestingDepth});
  }
}

}  // namespace game
