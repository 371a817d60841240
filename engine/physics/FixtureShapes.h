#pragma once
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <variant>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Transform.h"

namespace engine {

// The Box2D shapes of one collider, built from its local geometry through the map from
// the collider's space into its body's space (scale, mirroring, offset from the body).
// Anything degenerate or not finite is left out, so Box2D only ever sees valid shapes.
class FixtureShapes {
 public:
  using Shape = std::variant<b2PolygonShape, b2CircleShape, b2EdgeShape>;

  explicit FixtureShapes(const Affine2& toBody) : m_(toBody) {}

  // A convex polygon of at most 8 points, in either winding.
  void AddPolygon(const Vec2* points, int count, float radius = 0.0f);
  void AddBox(Vec2 center, Vec2 size, float radius = 0.0f);
  void AddCircle(Vec2 center, float radius);
  void AddCapsule(Vec2 center, Vec2 size, bool vertical);
  void AddEdge(Vec2 a, Vec2 b, float radius);

  const std::vector<Shape>& shapes() const { return shapes_; }
  int dropped() const { return dropped_; }
  const Affine2& toBody() const { return m_; }
  float ScaleOf(Vec2 localDirection) const;

  // Convex hull of valid points, counter-clockwise: points welded like Box2D does and
  // corners flatter than the weld distance dropped. Empty when fewer than 3 or more than
  // 8 points remain or the area is too small for Box2D.
  static std::vector<Vec2> ValidHull(std::vector<Vec2> points);

 private:
  void AddBodyPolygon(std::vector<Vec2> points, float radius);
  void AddBodyCircle(Vec2 center, float radius);
  Affine2 m_;
  std::vector<Shape> shapes_;
  int dropped_ = 0;
};

}  // namespace engine
