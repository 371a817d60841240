/*
 * Checks and stores a circle's radius, then has the base rebuild its fixtures through BuildShapes;
 * a refused value leaves the old circle standing.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/base/Log.h"
#include "engine/physics/FixtureShapes.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  if (!Finite(radius, "radius")) return;
  if (radius < 0.0f) {
    Log::Warning("CircleCollider2D: radius must not be negative; value ignored");
    return;
  }
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(FixtureShapes& out) const { out.AddCircle(offset(), radius_); }

}  // namespace engine
