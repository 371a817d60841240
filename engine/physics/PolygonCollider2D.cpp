/*
 * Keeps two lists in step: the outlines as the caller gave them, and the convex pieces cut from
 * them, which are what the fixtures are made of. A setter first checks its input, then changes the
 * outlines, runs Decompose and last calls ShapeChanged, so that whoever rebuilds shapes through
 * BuildShapes finds the new pieces. The collider's offset is added only in BuildShapes, so neither
 * list contains it.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/FixtureShapes.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

PolygonCollider2D::PolygonCollider2D() {
  paths_.push_back({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.0f, 0.8f}, {-0.5f, 0.5f}});
  Decompose();
}

void PolygonCollider2D::SetPathCount(int count) {
  if (count < 0) {
    Log::Warning("PolygonCollider2D: pathCount must not be negative; value ignored");
    return;
  }
  paths_.resize(static_cast<size_t>(count));
  Decompose();
  ShapeChanged();
}

std::vector<Vec2> PolygonCollider2D::GetPath(int index) const {
  if (index < 0 || index >= pathCount()) {
    Log::Error("PolygonCollider2D: path index " + std::to_string(index) + " is out of range");
    return {};
  }
  return paths_[static_cast<size_t>(index)];
}

// The shared empty list gives the reference something to bind to when the path count is 0.
const std::vector<Vec2>& PolygonCollider2D::points() const {
  static const std::vector<Vec2> kNone;
  return paths_.empty() ? kNone : paths_[0];
}

bool PolygonCollider2D::SetPath(int index, const std::vector<Vec2>& points) {
  if (index < 0) {
    Log::Error("PolygonCollider2D: path index " + std::to_string(index) + " is out of range");
    return false;
  }
  for (Vec2 p : points)
    if (!Finite(p, "path point")) return false;
  // The cleaned points serve only as a test; the path is stored as passed, so GetPath gives back
  // the same points.
  if (ConvexDecomposition::Clean(points).empty()) {
    Log::Warning("PolygonCollider2D on \"" + name + "\": a path needs at least 3 distinct points not on one line; "
                 "path ignored");
    return false;
  }
  // Index 3 on a collider with one path makes four, with paths 1 and 2 empty.
  if (index >= pathCount()) paths_.resize(static_cast<size_t>(index) + 1);
  paths_[static_cast<size_t>(index)] = points;
  Decompose();
  ShapeChanged();
  return true;
}

int PolygonCollider2D::GetTotalPointCount() const {
  int n = 0;
  for (const auto& p : paths_) n += static_cast<int>(p.size());
  return n;
}

void PolygonCollider2D::CreatePrimitive(int sides, Vec2 scale, Vec2 offset) {
  if (sides < 3) {
    Log::Warning("PolygonCollider2D: a primitive needs at least 3 sides; ignored");
    return;
  }
  std::vector<Vec2> path;
  for (int i = 0; i < sides; ++i) {
    // Counter-clockwise from the +x axis: 4 sides at scale 1 give (1,0), (0,1), (-1,0), (0,-1),
    // before the offset.
    float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
    path.push_back(Vec2{std::cos(a) * scale.x, std::sin(a) * scale.y} + offset);
  }
  paths_.clear();
  SetPath(0, path);
}

void PolygonCollider2D::Decompose() {
  pieces_.clear();
  for (const auto& path : paths_)
    for (auto& piece : ConvexDecomposition::Decompose(path, b2_maxPolygonVertices)) pieces_.push_back(std::move(piece));
}

void PolygonCollider2D::BuildShapes(FixtureShapes& out) const {
  for (const auto& piece : pieces_) {
    // Shifted in a copy, so repeated builds don't add the offset twice.
    std::vector<Vec2> shifted = piece;
    for (Vec2& p : shifted) p += offset();
    out.AddPolygon(shifted.data(), static_cast<int>(shifted.size()));
  }
}

}  // namespace engine
