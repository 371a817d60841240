#pragma once
#include <array>

#include "engine/base/Vec3.h"

namespace engine {

// Column-major 4x4 matrix, laid out as GL takes it: m[column * 4 + row].
struct Matrix4x4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  static Matrix4x4 Translate(Vec3 t);
  static Matrix4x4 Scale(Vec3 s);
  static Matrix4x4 RotateZ(float degrees);

  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vec4 operator*(Vec4 v) const;
  // Applies the full projective map, dividing by w.
  Vec3 MultiplyPoint(Vec3 p) const;
  // Applies the affine part only.
  Vec3 MultiplyPoint3x4(Vec3 p) const;
  // The inverse; a singular matrix gives the identity.
  Matrix4x4 inverse() const;
  bool operator==(const Matrix4x4& o) const = default;
};

}  // namespace engine
