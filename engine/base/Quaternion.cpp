/*
 * Builds, blends and applies rotations stored as unit quaternions. Angles come in and go out in
 * degrees, and the half angle in radians is what goes into the components. A quaternion and its
 * negation are the same rotation, so Angle, Lerp and Slerp each deal with the sign of the dot
 * product. RotateTowards builds on Angle and Slerp, and eulerAngles undoes the z, x, y order that
 * Euler applies.
 */
#include "engine/base/Quaternion.h"

#include <cmath>

namespace engine {

namespace {
float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0.0f) a += 360.0f;
  // A tiny negative angle such as -0.000001 rounds to exactly 360 when 360 is added; this brings
  // it back to 0 and keeps the result below 360.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}
}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // A turn about z alone, as every body of a flat world takes each step: the same bits as
  // the product below, which multiplies by two identities (adding 0 keeps a -0 from
  // showing where the product gives +0).
  if (xDeg == 0.0f && yDeg == 0.0f) {
    float h = zDeg * Mathf::Deg2Rad * 0.5f;
    return {0.0f, 0.0f, std::sin(h) + 0.0f, std::cos(h)};
  }
  // q = qy * qx * qz: z is applied first, then x, then y.
  Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
  Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
  Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
  return qy * qx * qz;
}

Quaternion Quaternion::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqrMagnitude() < 1e-12f) return identity();
  Vec3 r = Vec3::Cross(up, f);
  // A zero up, or one along f, leaves no sideways direction. The x axis replaces it unless f
  // itself lies close to x, where z is used.
  if (r.sqrMagnitude() < 1e-12f) r = Vec3::Cross(std::fabs(f.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 0, 1}, f);
  r = r.normalized();
  Vec3 u = Vec3::Cross(f, r);
  // The columns r, u, f of the rotation matrix, turned into a quaternion.
  float trace = r.x + u.y + f.z;
  Quaternion q;
  // Each branch takes the root for one component, with s four times that component, and divides by
  // s to get the others. Choosing by the trace and the largest diagonal entry keeps s away from
  // zero. Forward (0, 0, -1) with up (0, 1, 0) has trace -1 and takes the u.y branch: s is 4 and q
  // is (0, 1, 0, 0), a half turn about y.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (r.x > u.y && r.x > f.z) {
    float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  float h = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The cap keeps rounding from pushing acos out of its domain. Rotations closer than about 0.16
  // degrees count as equal and give exactly 0, which RotateTowards tests before it divides.
  float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  // Flipping b when the dot product is negative makes the blend take the shorter way round.
  float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  return Quaternion{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                    a.w + (b.w * sign - a.w) * t}
      .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b0, float t) {
  t = Mathf::Clamp01(t);
  Quaternion b = b0;
  float cosom = Dot(a, b);
  if (cosom < 0.0f) {
    cosom = -cosom;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  // Near-equal rotations make sin(omega) almost zero, so the division below would lose its
  // precision; a normalized Lerp is close enough there.
  if (cosom > 0.9995f) return Lerp(a, b, t);
  float omega = std::acos(cosom);
  float so = std::sin(omega);
  // omega is half the turn between the two. From the identity to 90 degrees about z at t 0.5,
  // omega is 45 degrees and both weights are about 0.541, giving z 0.383 and w 0.924, a turn of 45
  // degrees.
  float s0 = std::sin((1.0f - t) * omega) / so, s1 = std::sin(t * omega) / so;
  return {a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1};
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and maxDegrees 30, t is 1/3. A negative maxDegrees is clamped to 0 in
  // Slerp, so it does not turn away from the target.
  return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::FromToRotation2D(Vec2 from, Vec2 to) {
  return AngleAxis(Vec2::SignedAngle(from, to), {0, 0, 1});
}

// Applies the rotation matrix written out from the components. It holds only for a unit
// quaternion; another length would distort the vector.
Vec3 Quaternion::operator*(Vec3 v) const {
  float x2 = x * 2, y2 = y * 2, z2 = z * 2;
  float xx = x * x2, yy = y * y2, zz = z * z2, xy = x * y2, xz = x * z2, yz = y * z2;
  float wx = w * x2, wy = w * y2, wz = w * z2;
  return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
          (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
          (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
}

Vec3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  Quaternion q = normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  // Past about 89.2 degrees of x, the y and z turns act about nearly the same axis and cannot be
  // told apart. x snaps to 90 or -90 (returned as 270), z is reported as 0 and y carries the
  // combined turn.
  if (std::fabs(sinX) > 0.9999f) {
    // Gimbal lock: fold y into z.
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * Mathf::Rad2Deg;
    ez = 0.0f;
  } else {
    ex = std::asin(sinX) * Mathf::Rad2Deg;
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * Mathf::Rad2Deg;
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * Mathf::Rad2Deg;
  }
  return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

}  // namespace engine
