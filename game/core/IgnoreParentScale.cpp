/*
 * Divides a target world scale by the parent's world scale, axis by axis, and writes the result as
 * the local scale. Awake fixes the target and applies it once; LateUpdate then rewrites it only
 * when the parent's scale or the target has moved since the last Apply. With a target of 2, a
 * parent axis of 4 gives a local axis of 0.5.
 */
#include "game/core/IgnoreParentScale.h"

#include <cmath>
#include <limits>

namespace game {

namespace {
float Inverse(float v) { return std::fabs(v) < IgnoreParentScale::Eps ? 0.0f : 1.0f / v; }

bool Near(engine::Vec3 a, engine::Vec3 b) {
  return std::fabs(a.x - b.x) <= IgnoreParentScale::kChangeTolerance &&
         std::fabs(a.y - b.y) <= IgnoreParentScale::kChangeTolerance &&
         std::fabs(a.z - b.z) <= IgnoreParentScale::kChangeTolerance;
}
}  // namespace

void IgnoreParentScale::Awake() {
  _tr = transform();
  _parent = transform()->parent();
  // Must come before Apply, which overwrites the local scale this world scale results from.
  if (captureWorldScaleOnEnable) targetWorldScale = transform()->lossyScale();
  _lastParentLossy = {};
  float inf = std::numeric_limits<float>::infinity();
  _lastTargetWorld = {inf, inf, inf};
  Apply();
}

engine::Vec3 IgnoreParentScale::ParentScale() const { return _parent ? _parent->lossyScale() : engine::Vec3::one(); }

void IgnoreParentScale::Apply() {
  if (!_tr) return;
  engine::Vec3 p = ParentScale();
  _tr->SetLocalScale({targetWorldScale.x * Inverse(p.x), targetWorldScale.y * Inverse(p.y),
                      targetWorldScale.z * Inverse(p.z)});
  _lastParentLossy = p;
  _lastTargetWorld = targetWorldScale;
}

void IgnoreParentScale::LateUpdate() {
  if (Near(ParentScale(), _lastParentLossy) && Near(targetWorldScale, _lastTargetWorld)) return;
  Apply();
}

void IgnoreParentScale::OnTransformParentChanged() {
  _parent = transform()->parent();
  _lastParentLossy = {};
  Apply();
}

}  // namespace game
