#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// One or more closed paths, each any simple polygon (concave is fine). Each path is
// split into convex pieces of at most 8 points, again whenever the paths change.
class PolygonCollider2D : public Collider2D {
 public:
  static constexpr const char* kTypeName = "PolygonCollider2D";
  PolygonCollider2D();

  int pathCount() const { return static_cast<int>(paths_.size()); }
  // Paths added by a larger count start empty.
  void SetPathCount(int count);
  std::vector<Vec2> GetPath(int index) const;
  // A path needs at least 3 distinct, finite points; anything else is refused with a
  // warning and the old path stays.
  bool SetPath(int index, const std::vector<Vec2>& points);
  const std::vector<Vec2>& points() const;
  bool SetPoints(const std::vector<Vec2>& points) { return SetPath(0, points); }
  int GetTotalPointCount() const;
  // A regular polygon of `sides` points of radius `scale`, as the only path.
  void CreatePrimitive(int sides, Vec2 scale = {1, 1}, Vec2 offset = {});
  // The convex pieces the shapes are built from, in local space.
  const std::vector<std::vector<Vec2>>& pieces() const { return pieces_; }

 protected:
  void BuildShapes(FixtureShapes& out) const override;

 private:
  void Decompose();
  std::vector<std::vector<Vec2>> paths_;
  std::vector<std::vector<Vec2>> pieces_;
};

}  // namespace engine
