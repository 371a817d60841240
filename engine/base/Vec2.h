/*
 * Provides a two-float value type for positions, offsets and directions, with its arithmetic and
 * geometry inline. Plain operators return new values, while the compound assignments and Normalize
 * change the object in place. Length-based helpers build on magnitude and normalized, which treat
 * a nearly zero vector as having no direction. Clamping, angle units and damping come from Mathf.
 */
#pragma once
#include <cmath>
#include <ostream>

#include "engine/base/Mathf.h"

namespace engine {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vec2 zero() { return {0, 0}; }
  static constexpr Vec2 one() { return {1, 1}; }
  static constexpr Vec2 up() { return {0, 1}; }
  static constexpr Vec2 down() { return {0, -1}; }
  static constexpr Vec2 left() { return {-1, 0}; }
  static constexpr Vec2 right() { return {1, 0}; }

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
  // Compares the floats exactly, with no tolerance, so results of different calculations may
  // differ in the last bit.
  constexpr bool operator==(const Vec2& o) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  // A length of 1e-5 or less gives the zero vector instead of dividing by almost nothing; (3, 4)
  // gives (0.6, 0.8).
  Vec2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
  }
  void Normalize() { *this = normalized(); }
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y); }

  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  // Positive when b lies counter-clockwise from a: (1, 0) and (0, 1) give 1, swapped they give -1.
  static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
  static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  // fmin and fmax return the other operand when one is NaN, so a single NaN does not spread.
  static Vec2 Min(Vec2 a, Vec2 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
  static Vec2 Max(Vec2 a, Vec2 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
  static constexpr Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }
  // The normal must have unit length: (1, -1) against (0, 1) has dot -1 and becomes (1, 1).
  static Vec2 Reflect(Vec2 dir, Vec2 normal) { return dir - normal * (2.0f * Dot(dir, normal)); }
  static Vec2 ClampMagnitude(Vec2 v, float maxLength) {
    // Comparing squares avoids a square root for vectors already short enough; (6, 8) limited to 5
    // has 100 > 25 and becomes (3, 4).
    float sq = v.sqrMagnitude();
    return sq > maxLength * maxLength ? v.normalized() * maxLength : v;
  }
  static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
    Vec2 d = target - current;
    float m = d.magnitude();
    // Returning the target itself lands exactly on it without overshoot. The zero test matters for
    // a negative maxDelta, where the division below would otherwise be 0 / 0.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
  }
  // Unsigned angle in degrees.
  static float Angle(Vec2 from, Vec2 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos would return
    // NaN, hence the clamp.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  static float SignedAngle(Vec2 from, Vec2 to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
  }
  // The caller keeps velocity between calls. The axes are damped separately, so maxSpeed is handed
  // to each axis rather than applied to the combined length.
  static Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime,
                         float maxSpeed = Mathf::Infinity) {
    return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed)};
  }
  // Rotates by degrees counter-clockwise.
  Vec2 Rotated(float degrees) const {
    // Both results below need the original x and y; (1, 0) turned by 90 degrees becomes (0, 1), up
    // to rounding.
    float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {x * c - y * s, x * s + y * c};
  }
};

inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
inline std::ostream& operator<<(std::ostream& os, Vec2 v) { return os << "(" << v.x << ", " << v.y << ")"; }

struct Vec2Int {
  int x = 0;
  int y = 0;
  constexpr bool operator==(const Vec2Int& o) const = default;
};

}  // namespace engine
