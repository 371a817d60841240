/*
 * Attaches the resize gizmo to a body or to a group of selected bodies and keeps it there.
 * SetResizable chooses between the two and hands the target to the handles, which do the scaling;
 * Update then follows the target, reports to a single body through onResized, and adjusts the
 * gizmo to the camera's zoom. When the target is gone, Update asks ContextActions to stop and does
 * nothing more in that frame.
 */
#include "game/tools/Resizer.h"

#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/tools/ContextActions.h"
#include "game/tools/ResizeTool.h"
#include "game/tools/SelectingManager.h"

namespace game {

namespace {
void StopResizing() {
  if (ContextActions::instance) ContextActions::instance->StopResizing();
}

// Grows `bounds` by the member's picture; the first picture with a size replaces the
// empty start at the origin.
void AddPicture(engine::Bounds& bounds, const PhysicalBehaviour& member) {
  if (!member.spriteRenderer) return;
  engine::Bounds picture = member.spriteRenderer->bounds();
  engine::Vec3 size = bounds.size();
  if (size.x == 0.0f && size.y == 0.0f && size.z == 0.0f) bounds = picture;
  else bounds.Encapsulate(picture);
}
}  // namespace

void Resizer::Awake() {
  tr = transform();
  startScale = tr->localScale();
}

void Resizer::SetResizable(PhysicalBehaviour* body) {
  isResizingGroup = false;
  // Leaving a group also empties the selection, so the size test below fails and a body passed in
  // the same call is resized alone.
  if (!resizingGroup.empty()) {
    resizingGroup.clear();
    SelectingManager::ClearSelecting();
  }
  engine::Transform* pivot = nullptr;
  // Ending never starts a group, whatever is selected by then.
  if (body && SelectingManager::selectedObjects.size() >= 2) {
    StartGroup();
    pivot = resizingGroupTransform.get();
  } else {
    for (auto& handle : resizeTools) {
      if (!handle) continue;
      handle->resizableBeh.reset();
      handle->resizable = body ? body->transform() : nullptr;
      handle->resizingGroup.reset();
      handle->isResizingGroup = false;
    }
    resizable = body;
    if (body) pivot = body->transform();
  }
  if (!pivot) {
    gameObject()->SetActive(false);
    return;
  }
  transform()->SetPosition(pivot->position());
  gameObject()->SetActive(true);
}

void Resizer::StartGroup() {
  engine::GameObject* pivot = engine::GameObject::Create("Resize Group");
  resizingGroupTransform = pivot->transform();
  // A group has no rotation to follow, so the tilt left from an earlier body is cleared here.
  transform()->SetEulerAngles({0.0f, 0.0f, 0.0f});
  resizingGroup = SelectingManager::selectedObjects;
  engine::Bounds bounds;
  GroupBounds(bounds);
  // The pivot is placed before the members are attached; moving it afterwards would carry them
  // along.
  pivot->transform()->SetPosition(bounds.center);
  // Ignored members stay in the list and still count toward the bounds, but are not scaled with
  // the pivot.
  for (auto& member : resizingGroup)
    if (member && !member->isResizeIgnored) member->transform()->SetParent(pivot->transform(), true);
  resizable.reset();
  for (auto& handle : resizeTools) {
    if (!handle) continue;
    handle->resizableBeh.reset();
    handle->resizable.reset();
    handle->resizingGroup = resizingGroupTransform;
    handle->isResizingGroup = true;
  }
  isResizingGroup = true;
}

bool Resizer::GroupBounds(engine::Bounds& bounds) const {
  bounds = engine::Bounds();
  bool any = false;
  for (const auto& member : resizingGroup) {
    if (!member) continue;
    AddPicture(bounds, *member);
    any = true;
  }
  return any;
}

void Resizer::Update() {
  if (resizable) {
    if (!resizable->gameObject()->activeInHierarchy()) {
      StopResizing();
      return;
    }
    // Sent on each frame that the body is targeted and active, whether or not its scale changed.
    resizable->onResized.Invoke();
  } else if (!isResizingGroup) {
    StopResizing();
    return;
  } else {
    std::erase_if(resizingGroup, [](const engine::Ref<PhysicalBehaviour>& member) {
      return !member || !member->gameObject()->activeInHierarchy();
    });
    engine::Bounds bounds;
    if (!GroupBounds(bounds)) {
      StopResizing();
      return;
    }
    engine::Vec3 centre = bounds.center;
    transform()->SetPosition({centre.x, centre.y, transform()->position().z});
  }
  if (resizable) FollowTarget();
  CompensateZoom();
}

// A target that moved along only one axis leaves the gizmo where it is.
void Resizer::FollowTarget() {
  engine::Transform* target = resizable->transform();
  engine::Vec3 at = target->position(), own = transform()->position();
  if (own.x != at.x && own.y != at.y) transform()->SetPosition({at.x, at.y, kGizmoDepth});
  // A dot product this near 1 means a difference under about 0.16 degrees, which is ignored.
  if (engine::Quaternion::Dot(transform()->rotation(), target->rotation()) <= 0.999999f)
    transform()->SetRotation(target->rotation());
}

// The gizmo grows with the view so that it keeps its size on the screen.
void Resizer::CompensateZoom() {
  if (!_camera || _camera->orthographicSize == lastOrthoSize) return;
  lastOrthoSize = _camera->orthographicSize;
  // With a start scale of 1, an orthographic size of 13 gives (13 - 1) / 6 = 2, and line widths of
  // 0.4. A size of 1.3 gives 0.05, which is rejected and keeps the scale of the last accepted
  // zoom.
  float c = (lastOrthoSize - startScale.x) / kZoomPerScale;
  if (c <= kSmallestScale) return;
  transform()->SetLocalScale({c, c, 0.0f});
  for (auto& handle : resizeTools)
    if (handle && handle->lineRenderer) handle->lineRenderer->widthMultiplier = c * kLineWidthPerScale;
}

}  // namespace game
