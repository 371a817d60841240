/*
 * Turns a list of points into separate Box2D edges and calls ShapeChanged after each accepted
 * change.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/base/Log.h"
#include "engine/physics/FixtureShapes.h"

namespace engine {

bool EdgeCollider2D::SetPoints(const std::vector<Vec2>& points) {
  if (points.size() < 2) {
    Log::Warning("EdgeCollider2D: an edge needs at least 2 points; points ignored");
    return false;
  }
  // Checked before the assignment, so a refused list leaves the old points in place.
  for (Vec2 p : points)
    if (!Finite(p, "point")) return false;
  points_ = points;
  ShapeChanged();
  return true;
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
  if (!Finite(radius, "edgeRadius")) return;
  edgeRadius_ = radius < 0.0f ? 0.0f : radius;
  ShapeChanged();
}

void EdgeCollider2D::Reset() { SetPoints({{-0.5f, 0.0f}, {0.5f, 0.0f}}); }

void EdgeCollider2D::BuildShapes(FixtureShapes& out) const {
  // Four points give three edges, and fewer than two give none.
  for (size_t i = 0; i + 1 < points_.size(); ++i) out.AddEdge(points_[i] + offset(), points_[i + 1] + offset(), edgeRadius_);
}

}  // namespace engine
