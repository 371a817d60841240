/*
 * Provides plain value types for flat rectangles and for boxes in space. Rect keeps a corner and a
 * size, while Bounds keeps a centre and half sizes and works out its corners on demand. The two
 * treat edges differently: Rect leaves out its maximum edges, and Bounds counts its faces as
 * inside.
 */
#pragma once
#include "engine/base/Vec3.h"

namespace engine {

// Axis-aligned rectangle by its minimum corner and size.
struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static constexpr Rect MinMax(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // The maximum edges are excluded, so a point on the border of two adjoining rectangles belongs
  // to just one. A zero or negative width or height contains nothing.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool Overlaps(const Rect& o) const {
    // Strict comparisons: rectangles that only share an edge do not overlap.
    return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
  }
  constexpr bool operator==(const Rect& o) const = default;
};

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const RectInt& o) const = default;
};

// Axis-aligned box by centre and extents.
struct Bounds {
  Vec3 center;
  Vec3 extents;

  constexpr Bounds() = default;
  // Takes the full size but stores half of it: size 4 gives extents 2.
  constexpr Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}

  constexpr Vec3 size() const { return extents * 2.0f; }
  constexpr Vec3 min() const { return center - extents; }
  constexpr Vec3 max() const { return center + extents; }
  void SetMinMax(Vec3 mn, Vec3 mx) {
    // The centre is derived from the extents, so they are set first: 2 to 6 on an axis gives
    // extent 2 and centre 4.
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
  }
  // The box only grows, and its starting region stays included. To enclose a set of points, start
  // from a box at one of them.
  void Encapsulate(Vec3 p) {
    Vec3 mn = min(), mx = max();
    SetMinMax({std::fmin(mn.x, p.x), std::fmin(mn.y, p.y), std::fmin(mn.z, p.z)},
              {std::fmax(mx.x, p.x), std::fmax(mx.y, p.y), std::fmax(mx.z, p.z)});
  }
  void Encapsulate(const Bounds& b) {
    // Two opposite corners are enough, because each axis is widened separately.
    Encapsulate(b.min());
    Encapsulate(b.max());
  }
  // The amount is added to the full size, so each face moves out by half of it.
  void Expand(float amount) { extents += Vec3{amount, amount, amount} * 0.5f; }
  // Inclusive on the faces; the z extent is ignored when both boxes are flat.
  bool Contains(Vec3 p) const {
    Vec3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
  }
  bool Intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    // Boxes that only touch count as intersecting, unlike in Rect::Overlaps.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  // A point already inside comes back unchanged, since each axis is clamped by itself.
  Vec3 ClosestPoint(Vec3 p) const {
    Vec3 mn = min(), mx = max();
    return {Mathf::Clamp(p.x, mn.x, mx.x), Mathf::Clamp(p.y, mn.y, mx.y), Mathf::Clamp(p.z, mn.z, mx.z)};
  }
  constexpr bool operator==(const Bounds& o) const = default;
};

}  // namespace engine
