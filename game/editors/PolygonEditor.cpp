/*
 * Each frame the button positions are drawn as a line in world space and, turned into the
 * collider's local space, become its points.
 */
#include "game/editors/PolygonEditor.h"

#include <vector>

namespace game {

void PolygonEditor::Start() {
  if (!lr) lr = GetComponent<engine::LineRenderer>();
}

void PolygonEditor::Update() {
  std::vector<engine::Vec2> points;
  if (lr) {
    lr->useWorldSpace = true;
    lr->SetPositionCount(static_cast<int>(buttons.size()));
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    // One missing button ends the pass before the comparison below, so the collider keeps its last
    // points.
    if (!buttons[i]) return;
    engine::Vec3 at = buttons[i]->position();
    if (lr) lr->SetPosition(static_cast<int>(i), {at.x, at.y, 0});
    engine::Vec3 local = polygonCollider ? polygonCollider->transform()->InverseTransformPoint(at) : at;
    points.push_back({local.x, local.y});
  }
  // Re-made only when a button moved: new points rebuild the collider's shapes.
  if (polygonCollider && points != polygonCollider->points()) polygonCollider->SetPoints(points);
}

}  // namespace game
