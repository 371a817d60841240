/*
 * Polls the pointer and turns a drag of one gizmo handle into a new scale for a body or a group
 * pivot. A press on the handle stores the starting scale and pointer, and locks the camera, the
 * drag tool and selecting; drag steps measure the pointer's travel from that press, and the
 * release lifts the locks. Afterwards the handle slides back to its start position over several
 * frames, with the end of its line following it.
 */
#include "game/tools/ResizeTool.h"

#include <algorithm>

#include "engine/base/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/core/Utility.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/DragTool.h"
#include "game/tools/GameInput.h"
#include "game/tools/SelectingManager.h"

namespace game {

namespace {
// Squared distance, so the handle counts as home within 0.00001 units.
constexpr float kAtRestSq = 1e-10f;

float Clamp(float v) { return engine::Mathf::Clamp(v, ResizeTool::kMinScale, ResizeTool::kMaxScale); }
bool StrictlyInside(float v) { return v > ResizeTool::kMinScale && v < ResizeTool::kMaxScale; }
}  // namespace

void ResizeTool::Reflect(engine::ComponentType& t) { t.executionOrder = kExecutionOrder; }

void ResizeTool::Awake() {
  tr = transform();
  if (spriteRenderer) startColor = spriteRenderer->color;
  startPos = tr->localPosition();
}

// A handle switched off in mid-drag would otherwise leave the camera, dragging and selecting
// locked, since Update no longer sees the release.
void ResizeTool::OnDisable() {
  if (held_) OnHandleUp();
}

void ResizeTool::Update() {
  engine::Vec3 pointer = Utility::mousePosition();
  if (GameInput::Down() && !held_ && !Utility::IsPointerOverUIObject() && PointerOnHandle()) {
    OnHandleDown();
  } else if (held_ && GameInput::Up()) {
    OnHandleUp();
  } else if (held_ && GameInput::Hold() && pointer != lastPointer_) {
    OnHandleDrag();
  }
  if (isReturningPosition) ReturnStep();
}

bool ResizeTool::PointerOnHandle() const {
  engine::Vec3 p = Utility::mousePosition();
  for (engine::Collider2D* collider : engine::Physics2D::OverlapPointAll({p.x, p.y}, engine::Physics2D::AllLayers))
    if (collider->transform() == transform() || collider->transform()->IsChildOf(transform())) return true;
  return false;
}

void ResizeTool::OnHandleDown() {
  held_ = true;
  isReturningPosition = false;
  if (isResizingGroup && resizingGroup) {
    engine::Vec3 s = resizingGroup->localScale();
    savedGroupScale = {s.x, s.y};
  } else if (resizable) {
    if (!resizableBeh) resizableBeh = resizable->GetComponent<PhysicalBehaviour>();
    engine::Vec3 s = resizable->localScale();
    if (resizableBeh) resizableBeh->savedScale = s;
    // The sign of a mirrored body is kept apart so that its width can be clamped as a positive
    // size.
    side = s.x < 0.0f ? -1 : 1;
  }
  CameraMovement::isMovementBlocked = true;
  if (DragTool::Instance) DragTool::Instance->canDrag = false;
  SelectingManager::canWork = false;
  clickPos = Utility::mousePosition();
  lastPointer_ = clickPos;
  if (spriteRenderer) spriteRenderer->color = holdColor;
}

void ResizeTool::OnHandleDrag() {
  engine::Vec3 pointer = Utility::mousePosition();
  lastPointer_ = pointer;
  engine::Vec3 delta = pointer - clickPos;
  if (isResizingGroup) {
    if (!resizingGroup) return;
    engine::Vec2 d2{delta.x, delta.y};
    // The handle for both axes grows the group as the pointer moves right, as it does a
    // single object.
    float d = axis == 0   ? engine::Vec2::Dot(d2, resizingGroup->right())
              : axis == 1 ? engine::Vec2::Dot(d2, resizingGroup->up())
                          : pointer.x - clickPos.x;
    ResizeGroup(d);
  } else if (resizable) {
    ResizeSingle(delta, pointer);
  }
}

void ResizeTool::ResizeGroup(float d) {
  // Both axes grow by the same amount, whichever handle is dragged: from a saved 1 by 1, d = 0.5
  // gives 1.5 by 1.5, and d = 20 stops at 12.
  resizingGroup->SetLocalScale({Clamp(savedGroupScale.x + d), Clamp(savedGroupScale.y + d), 0.0f});
}

void ResizeTool::ResizeSingle(engine::Vec3 delta, engine::Vec3 pointer) {
  engine::Vec3 saved = resizableBeh ? resizableBeh->savedScale : resizable->localScale();
  engine::Vec3 current = resizable->localScale();
  engine::Vec2 d2{delta.x, delta.y};
  float x = current.x, y = current.y;
  float sign = static_cast<float>(side);
  if (axis == 0) {
    // A saved width of -2 has sign -1, so a pull of 0.5 along the body's right gives Clamp(2 +
    // 0.5) * -1 = -2.5; the body grows and stays mirrored.
    x = Clamp(saved.x * sign + engine::Vec2::Dot(d2, resizable->right())) * sign;
    if (StrictlyInside(x)) FollowPointer(pointer, true);
  } else if (axis == 1) {
    y = Clamp(saved.y + engine::Vec2::Dot(d2, resizable->up()));
    // A height clamped to 0.1 or 12 fails the strict test, so the handle stops there while the
    // pointer goes on.
    if (StrictlyInside(y)) FollowPointer(pointer, false);
  } else {
    // Moving right from 3 to 3.5 makes d = -0.5, and subtracting it turns a saved 1 into 1.5.
    float d = clickPos.x - pointer.x;
    x = Clamp(saved.x * sign - d) * sign;
    y = Clamp(saved.y - d);
  }
  resizable->SetLocalScale({x, y, 0.0f});
}

void ResizeTool::FollowPointer(engine::Vec3 pointer, bool horizontal) {
  engine::Transform* parent = tr->parent();
  engine::Vec3 local = parent ? parent->InverseTransformPoint(pointer) : pointer;
  engine::Vec3 own = tr->localPosition();
  tr->SetLocalPosition(horizontal ? engine::Vec3{local.x, own.y, 0.0f} : engine::Vec3{own.x, local.y, 0.0f});
  SetLineEnd();
}

void ResizeTool::OnHandleUp() {
  held_ = false;
  CameraMovement::isMovementBlocked = false;
  if (DragTool::Instance) DragTool::Instance->canDrag = true;
  SelectingManager::canWork = true;
  if (spriteRenderer) spriteRenderer->color = startColor;
  if (!lineRenderer) return;
  SetLineEnd();
  isReturningPosition = true;
}

void ResizeTool::ReturnStep() {
  engine::Vec3 own = tr->localPosition();
  engine::Vec2 at{own.x, own.y}, rest{startPos.x, startPos.y};
  if ((at - rest).sqrMagnitude() < kAtRestSq) {
    isReturningPosition = false;
    return;
  }
  // MoveTowards does not overshoot, so the handle lands on its rest point and the test above ends
  // the slide. Unscaled time keeps it moving while the game is paused; at speed 15 a 0.02 s frame
  // moves 0.3 units.
  engine::Vec2 next = engine::Vec2::MoveTowards(at, rest, static_cast<float>(returnSpeed) * engine::Time::unscaledDeltaTime());
  tr->SetLocalPosition({next.x, next.y, 0.0f});
  SetLineEnd();
}

void ResizeTool::SetLineEnd() {
  if (!lineRenderer) return;
  if (lineRenderer->positionCount() < 2) lineRenderer->SetPositionCount(2);
  lineRenderer->SetPosition(1, tr->localPosition());
}

}  // namespace game
