/*
 * Keeps a line renderer in the shape of a circle or box collider. Update redraws it every frame in
 * local space, with circle taking precedence over box, so changes to the radius or box show
 * without a notification. The handle methods work in world space and run only when called.
 */
#include "game/editors/DrawCollider.h"

#include <cmath>

#include "engine/base/Mathf.h"

namespace game {

void DrawCollider::Start() {
  if (!LineDrawer) LineDrawer = GetComponent<engine::LineRenderer>();
  if (box && LineDrawer) LineDrawer->SetPositionCount(4);
}

void DrawCollider::Update() {
  if (!LineDrawer) return;
  if (circle) DrawCircle();
  else if (box && boxCol) DrawBox();
}

void DrawCollider::DrawCircle() {
  if (ThetaScale <= 0) return;
  Theta = 0.0f;
  // A ThetaScale of 0.01 gives 101 points, each a hundredth of a turn apart. The last lands on the
  // first and closes the circle.
  Size = static_cast<int>(1.0f / ThetaScale) + 1;
  LineDrawer->useWorldSpace = false;
  LineDrawer->SetPositionCount(Size);
  for (int i = 0; i < Size; ++i) {
    Theta += 2.0f * engine::Mathf::PI * ThetaScale;
    LineDrawer->SetPosition(i, {radius * std::cos(Theta), radius * std::sin(Theta), 0});
  }
}

// Size minus extents is the half size: an unscaled 4 by 2 box has corners 2 and 1 from its offset.
void DrawCollider::DrawBox() {
  engine::Vec2 o = boxCol->offset();
  engine::Vec2 s = boxCol->size();
  engine::Vec3 e = boxCol->bounds().extents;
  float w = s.x, h = s.y;
  LineDrawer->useWorldSpace = false;
  LineDrawer->SetPositionCount(4);
  LineDrawer->SetPosition(0, {o.x + w - e.x, o.y + h - e.y, 0});
  LineDrawer->SetPosition(1, {o.x + w - e.x, o.y + e.y - h, 0});
  LineDrawer->SetPosition(2, {o.x + e.x - w, o.y + e.y - h, 0});
  LineDrawer->SetPosition(3, {o.x + e.x - w, o.y + h - e.y, 0});
}

void DrawCollider::SetOffset(engine::Vec2 value) {
  offset = value;
  engine::Vec3 at = transform()->position();
  transform()->SetPosition({at.x + value.x, at.y + value.y, 0});
}

void DrawCollider::SetCirclePoints() {
  engine::Vec3 at = transform()->position();
  if (points.size() > 0 && points[0]) points[0]->SetPosition({at.x + radius, at.y, 0});
  if (points.size() > 1 && points[1]) points[1]->SetPosition({at.x - radius, at.y, 0});
}

// Handles go right, left, bottom, top; missing or null ones are skipped.
void DrawCollider::SetBoxPoints() {
  if (!boxCol) return;
  engine::Vec3 at = transform()->position();
  engine::Vec2 s = boxCol->size();
  engine::Vec3 e = boxCol->bounds().extents;
  float w = s.x, h = s.y;
  const engine::Vec3 spots[4] = {
      {at.x + w - e.x, at.y, 0}, {at.x + e.x - w, at.y, 0}, {at.x, at.y + e.y - h, 0}, {at.x, at.y + h - e.y, 0}};
  for (size_t i = 0; i < points.size() && i < 4; ++i)
    if (points[i]) points[i]->SetPosition(spots[i]);
}

}  // namespace game
