/*
 * Resizes a box collider by its corners and keeps an outline and four corner transforms in step
 * with it. A press records the pointer, size and offset; each drag works from that record rather
 * than from the last step, writes the collider and then refreshes what is drawn from it; a release
 * ends the drag. The camera's movement is blocked from press to release through a flag on
 * CameraMovement.
 */
#include "game/editors/BoxColliderEditorHandle.h"

#include <algorithm>

#include "game/editors/EditorHandleScale.h"
#include "game/tools/CameraMovement.h"

namespace game {

namespace {
constexpr float kScaleFactor = 0.3f;
}  // namespace

void BoxColliderEditorHandle::Awake() {
  if (!lineRenderer) return;
  // Four corners and the first one again, to close the outline.
  lineRenderer->SetPositionCount(5);
  UpdateLineRendererPositions();
}

// Corners in the collider's own space, in the order that handles and handleIndex use: a size of 2
// by 4 with no offset starts at (-1, -2) and goes on to (-1, 2).
std::array<engine::Vec3, 4> BoxColliderEditorHandle::LocalCorners() const {
  engine::Vec2 o = colliderElement->offset();
  engine::Vec2 s = colliderElement->size();
  float w = s.x / 2, h = s.y / 2;
  return {{{o.x - w, o.y - h, 0}, {o.x - w, o.y + h, 0}, {o.x + w, o.y + h, 0}, {o.x + w, o.y - h, 0}}};
}

void BoxColliderEditorHandle::UpdateLineRendererPositions() {
  if (!lineRenderer || !colliderElement) return;
  auto corners = LocalCorners();
  engine::Transform* box = colliderElement->transform();
  lineRenderer->SetPositionCount(5);
  for (int i = 0; i < 5; ++i) {
    // Index 4 wraps round to corner 0.
    engine::Vec3 p = box->TransformPoint(corners[i % 4]);
    lineRenderer->SetPosition(i, {p.x, p.y, 0});
  }
}

void BoxColliderEditorHandle::UpdateHandlePositions() {
  if (!colliderElement) return;
  auto corners = LocalCorners();
  engine::Transform* box = colliderElement->transform();
  for (int i = 0; i < 4; ++i)
    if (handles[i]) handles[i]->SetPosition(box->TransformPoint({corners[i].x, corners[i].y, kHandleDepth}));
}

void BoxColliderEditorHandle::AdjustHandleSizes() {
  float s = EditorHandleScale(kScaleFactor, minScale, maxScale);
  transform()->SetLocalScale({s, s, 0});
}

void BoxColliderEditorHandle::UpdateOperators() {
  UpdateHandlePositions();
  UpdateLineRendererPositions();
}

void BoxColliderEditorHandle::FitToCollider(const engine::BoxCollider2D* otherCollider) {
  if (!otherCollider || !colliderElement) return;
  colliderElement->SetSize(otherCollider->size());
  colliderElement->SetOffset(otherCollider->offset());
  UpdateOperators();
}

void BoxColliderEditorHandle::Update() {
  // During a drag OnPointerDrag does this itself.
  if (!isDragging) AdjustHandleSizes();
}

void BoxColliderEditorHandle::OnPointerPress(engine::Vec3 pointer) {
  if (!colliderElement) return;
  isDragging = true;
  initialMousePosition = pointer;
  engine::Vec2 size = colliderElement->size();
  engine::Vec2 offset = colliderElement->offset();
  initialColliderSize = {size.x, size.y, 0};
  initialColliderOffset = {offset.x, offset.y, 0};
  CameraMovement::isMovementBlocked = true;
}

void BoxColliderEditorHandle::OnPointerDrag(engine::Vec3 pointer) {
  if (!isDragging || !colliderElement) return;
  engine::Vec3 d = pointer - initialMousePosition;
  float w0 = initialColliderSize.x, h0 = initialColliderSize.y;
  engine::Vec2 size;
  switch (handleIndex) {
    case 0: size = {w0 - d.x, h0 - d.y}; break;
    case 1: size = {w0 - d.x, h0 + d.y}; break;
    case 2: size = {w0 + d.x, h0 + d.y}; break;
    case 3: size = {w0 + d.x, h0 - d.y}; break;
    // An unknown corner leaves the collider untouched.
    default: return;
  }
  // Moving the centre by half the drag holds the opposite corner: a 2 by 2 box at offset 0, pulled
  // by (1, 0.5) at its upper-right, becomes 3 by 2.5 with offset (0.5, 0.25), and its lower-left
  // corner is still at (-1, -1).
  colliderElement->SetOffset({initialColliderOffset.x + d.x / 2, initialColliderOffset.y + d.y / 2});
  colliderElement->SetSize({std::max(size.x, kSmallestSize), std::max(size.y, kSmallestSize)});
  UpdateOperators();
  AdjustHandleSizes();
}

void BoxColliderEditorHandle::OnPointerRelease() {
  isDragging = false;
  CameraMovement::isMovementBlocked = false;
}

}  // namespace game
