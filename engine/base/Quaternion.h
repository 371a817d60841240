#pragma once
#include "engine/base/Vec3.h"

namespace engine {

// Unit quaternion. Euler angles are in degrees, applied z, then x, then y.
struct Quaternion {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {}; }
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion AngleAxis(float degrees, Vec3 axis);
  static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Angle(const Quaternion& a, const Quaternion& b);
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
  // Turns the z axis onto `forward` with the y axis as close to `up` as it can be. A zero
  // forward gives the identity; an up along forward falls back to another up.
  static Quaternion LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
  // Rotation that turns the vector `from` into `to` about the z axis (2D).
  static Quaternion FromToRotation2D(Vec2 from, Vec2 to);

  Quaternion operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(Vec3 v) const;
  bool operator==(const Quaternion& o) const { return Dot(*this, o) > 1.0f - 1e-6f; }

  Quaternion normalized() const;
  Vec3 eulerAngles() const;  // each in [0, 360)
  // The rotation about z alone, in degrees [0, 360); the angle 2D code reads.
  float zAngle() const { return eulerAngles().z; }
};

}  // namespace engine
