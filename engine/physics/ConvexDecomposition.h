#pragma once
#include <vector>

#include "engine/base/Vec2.h"

namespace engine {

// Splits a simple polygon (either winding, concave allowed) into convex pieces of at most
// `maxVertices` points, counter-clockwise: ear clipping into triangles, then merging
// neighbours across shared diagonals while the union stays convex (Hertel-Mehlhorn).
class ConvexDecomposition {
 public:
  static std::vector<std::vector<Vec2>> Decompose(const std::vector<Vec2>& path, int maxVertices = 8);
  // The path without repeated and collinear points, counter-clockwise; empty when fewer
  // than 3 distinct points remain.
  static std::vector<Vec2> Clean(const std::vector<Vec2>& path);
  static float SignedArea(const std::vector<Vec2>& path);
  static bool IsConvex(const std::vector<Vec2>& ccw);
};

}  // namespace engine
