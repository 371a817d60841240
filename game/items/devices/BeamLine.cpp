/*
 * Casts a device's ray and redraws its line points only where they moved. A previous point begins
 * as Unset, whose NaN makes the first WritePoint store its point; later writes compare with the
 * stored one.
 */
#include "game/items/devices/BeamLine.h"

#include <limits>

#include "engine/physics/Physics2D.h"

namespace game::beamline {

namespace {
// Squared length: a move shorter than 0.00001 units counts as standing still.
constexpr float kMovedSquared = 1e-10f;
}

engine::Vec3 Unset() {
  float nan = std::numeric_limits<float>::quiet_NaN();
  return {nan, nan, nan};
}

void WritePoint(engine::LineRenderer* line, int index, engine::Vec3 point, engine::Vec3& previous) {
  if (!line || line->positionCount() <= index) return;
  engine::Vec3 d = point - previous;
  // A NaN distance (nothing drawn yet) fails the comparison and writes.
  if (d.x * d.x + d.y * d.y + d.z * d.z < kMovedSquared) return;
  line->SetPosition(index, point);
  previous = point;
}

// With side -1 the ray leaves along the negative right axis. Without a hit, end lies the full
// length away.
engine::RaycastHit2D Cast(const engine::Transform* rayPoint, float side, float length, int32_t layerMask,
                          engine::Vec3& end) {
  engine::Vec3 origin = rayPoint->position();
  engine::Vec2 right = rayPoint->right();
  engine::Vec2 dir{right.x * side, right.y * side};
  engine::RaycastHit2D hit = engine::Physics2D::Raycast({origin.x, origin.y}, dir, length, layerMask);
  if (hit) end = {hit.point.x, hit.point.y, 0};
  else end = {origin.x + dir.x * length, origin.y + dir.y * length, 0};
  return hit;
}

}  // namespace game::beamline
