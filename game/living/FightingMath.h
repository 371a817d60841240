#pragma once
#include <algorithm>
#include <cmath>

#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/object/Time.h"
#include "engine/object/Transform.h"

// Small geometry and clock helpers that the fighting mode's sources share.
namespace game::fighting {

inline float Now() { return engine::Time::time(); }
inline engine::Vec2 Flat(engine::Vec3 p) { return {p.x, p.y}; }
inline float Dist(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
inline constexpr float kDegrees = 180.0f / static_cast<float>(M_PI);

// An angle in degrees brought into -180..180.
inline float Wrap(float angle) {
  float a = std::fmod(angle, 360.0f);
  if (a < 0) a += 360.0f;
  return a > 180.0f ? a - 360.0f : a;
}
inline float Dot(engine::Vec2 a, engine::Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Cross(engine::Vec2 a, engine::Vec2 b) { return a.x * b.y - a.y * b.x; }
// Degrees between two directions; 0 when either has no length.
inline float AngleBetween(engine::Vec2 a, engine::Vec2 b) {
  float lengths = Dot(a, a) * Dot(b, b);
  if (lengths < 1e-30f) return 0;
  return std::acos(std::clamp(Dot(a, b) / std::sqrt(lengths), -1.0f, 1.0f)) * kDegrees;
}
inline engine::Vec2 Turned(engine::Vec2 v, float degrees) {
  float r = degrees / kDegrees;
  return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}
inline engine::Vec2 WorldPoint(const engine::Transform* t, engine::Vec2 local) {
  return Flat(t->TransformPoint({local.x, local.y, 0}));
}

}  // namespace game::fighting
