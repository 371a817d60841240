/*
 * Checks and stores a capsule's size and direction, then has the base rebuild its fixtures through
 * BuildShapes.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include "engine/base/Log.h"
#include "engine/physics/FixtureShapes.h"

namespace engine {

void CapsuleCollider2D::SetSize(Vec2 size) {
  if (!Finite(size, "size")) return;
  if (size.x < 0.0f || size.y < 0.0f) {
    Log::Warning("CapsuleCollider2D: size must not be negative; value ignored");
    return;
  }
  // Zero passes the check above, so only negative or non-finite sizes keep the old value.
  size_ = size;
  ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D d) {
  direction_ = d;
  ShapeChanged();
}

void CapsuleCollider2D::BuildShapes(FixtureShapes& out) const {
  out.AddCapsule(offset(), size_, direction_ == CapsuleDirection2D::Vertical);
}

}  // namespace engine
