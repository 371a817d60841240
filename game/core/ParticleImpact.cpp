/*
 * Places an effect at the first contact of a collision report and, if asked, turns its forward
 * axis along the surface normal. The _spawned flag then blocks further reports until the component
 * is switched off or on again.
 */
#include "game/core/ParticleImpact.h"

#include <cmath>

#include "engine/object/Templates.h"

namespace game {

namespace {
engine::Vec3 Cross(engine::Vec3 a, engine::Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
}  // namespace

// From the orthonormal basis (right, up, forward) as the columns of a rotation matrix.
engine::Quaternion ParticleImpact::LookRotation(engine::Vec3 forward, engine::Vec3 up) {
  if (forward.sqrMagnitude() < 1e-12f) return engine::Quaternion::identity();
  engine::Vec3 f = forward.normalized();
  engine::Vec3 r = Cross(up, f);
  // An up parallel to forward gives a zero cross product. For a floor normal of (0, 1, 0) the x
  // axis takes its place and the right axis becomes (0, 0, 1).
  if (r.sqrMagnitude() < 1e-12f) r = Cross({1, 0, 0}, f);
  r = r.normalized();
  engine::Vec3 u = Cross(f, r);
  float trace = r.x + u.y + f.z;
  engine::Quaternion q;
  // Each branch takes its root from a quaternion part that is not near zero, so dividing by s
  // stays stable. Without any turn the trace is 3, s is 4 and w is 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (r.x > u.y && r.x > f.z) {
    float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return q;
}

void ParticleImpact::OnParticleCollision(engine::GameObject* other) {
  if (_spawned || !impactPrefab || !_ps) return;
  if (_ps->GetCollisionEvents(other, _events) <= 0 || _events.empty()) return;
  const engine::ParticleCollisionEvent& first = _events.front();
  engine::Quaternion rotation = engine::Quaternion::identity();
  if (alignToNormal) {
    engine::Vec3 normal = first.normal.sqrMagnitude() > 0 ? first.normal : engine::Vec3{0, 0, 1};
    rotation = LookRotation(normal, {0, 1, 0});
  }
  engine::Instantiate(impactPrefab.get(), first.intersection, rotation);
  _spawned = true;
}

}  // namespace game
