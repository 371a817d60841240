#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// An open line through the points, two-sided, thickened by edgeRadius.
class EdgeCollider2D : public Collider2D {
 public:
  static constexpr const char* kTypeName = "EdgeCollider2D";

  const std::vector<Vec2>& points() const { return points_; }
  // Needs at least 2 finite points; anything else is refused with a warning.
  bool SetPoints(const std::vector<Vec2>& points);
  int pointCount() const { return static_cast<int>(points_.size()); }
  int edgeCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float radius);
  void Reset();

 protected:
  void BuildShapes(FixtureShapes& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
  float edgeRadius_ = 0.0f;
};

}  // namespace engine
