/*
 * Checks and stores a box's size and edge radius, then has the base rebuild its fixtures through
 * BuildShapes.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/base/Log.h"
#include "engine/physics/FixtureShapes.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
  if (!Finite(size, "size")) return;
  if (size.x < 0.0f || size.y < 0.0f) {
    Log::Warning("BoxCollider2D: size must not be negative; value ignored");
    return;
  }
  // Only a warning: zero is still stored, and the rebuild replaces the old shape.
  if (size.x == 0.0f || size.y == 0.0f) Log::Warning("BoxCollider2D: a zero-size box has no shape");
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
  if (!Finite(radius, "edgeRadius")) return;
  // Clamped, not refused: -0.2 becomes 0.
  edgeRadius_ = radius < 0.0f ? 0.0f : radius;
  ShapeChanged();
}

void BoxCollider2D::BuildShapes(FixtureShapes& out) const { out.AddBox(offset(), size_, edgeRadius_); }

}  // namespace engine
