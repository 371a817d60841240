#include "engine/physics/FixtureShapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Box2D welds points closer than half its linear slop and asserts on a centroid of an
// area below its epsilon; stay clear of both.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
constexpr float kMinArea = 1e-6f;
constexpr float kMinRadius = 1e-4f;

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float Area(const std::vector<Vec2>& p) {
  float a = 0.0f;
  for (size_t i = 0; i < p.size(); ++i) a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
  return 0.5f * a;
}
}  // namespace

std::vector<Vec2> FixtureShapes::ValidHull(std::vector<Vec2> points) {
  std::vector<Vec2> unique;
  for (Vec2 p : points) {
    if (!p.IsFinite()) return {};
    bool near = false;
    for (Vec2 q : unique) near = near || (p - q).sqrMagnitude() < kWeldDistance * kWeldDistance;
    if (!near) unique.push_back(p);
  }
  if (unique.size() < 3) return {};
  std::sort(unique.begin(), unique.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Monotone chain; collinear points are dropped as Box2D's own hull does.
  std::vector<Vec2> hull(unique.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < unique.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0.0f) --k;
    hull[k++] = unique[i];
  }
  for (size_t i = unique.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0.0f) --k;
    hull[k++] = unique[i];
  }
  hull.resize(k > 0 ? k - 1 : 0);
  if (hull.size() < 3 || hull.size() > b2_maxPolygonVertices || Area(hull) < kMinArea) return {};
  return hull;
}

float FixtureShapes::ScaleOf(Vec2 d) const { return m_.ApplyVector(d).magnitude(); }

void FixtureShapes::AddBodyPolygon(std::vector<Vec2> points, float radius) {
  std::vector<Vec2> hull = ValidHull(std::move(points));
  if (hull.empty() || !std::isfinite(radius)) {
    ++dropped_;
    return;
  }
  b2Vec2 v[b2_maxPolygonVertices];
  for (size_t i = 0; i < hull.size(); ++i) v[i] = {hull[i].x, hull[i].y};
  b2PolygonShape shape;
  shape.Set(v, static_cast<int32>(hull.size()));
  if (radius > b2_polygonRadius) shape.m_radius = radius;
  shapes_.emplace_back(shape);
}

void FixtureShapes::AddPolygon(const Vec2* points, int count, float radius) {
  // The map may mirror; the hull puts the winding back to counter-clockwise.
  std::vector<Vec2> mapped;
  mapped.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) mapped.push_back(m_.Apply(points[i]));
  AddBodyPolygon(std::move(mapped), radius);
}

void FixtureShapes::AddBox(Vec2 c, Vec2 size, float radius) {
  Vec2 h = size * 0.5f;
  Vec2 corners[4] = {{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}};
  AddPolygon(corners, 4, radius);
}

void FixtureShapes::AddBodyCircle(Vec2 center, float radius) {
  if (!center.IsFinite() || !std::isfinite(radius) || radius < kMinRadius) {
    ++dropped_;
    return;
  }
  b2CircleShape shape;
  shape.m_p = {center.x, center.y};
  shape.m_radius = radius;
  shapes_.emplace_back(shape);
}

void FixtureShapes::AddCircle(Vec2 center, float radius) {
  AddBodyCircle(m_.Apply(center), radius * std::max(ScaleOf({1, 0}), ScaleOf({0, 1})));
}

void FixtureShapes::AddCapsule(Vec2 center, Vec2 size, bool vertical) {
  Vec2 along = vertical ? Vec2{0, 1} : Vec2{1, 0};
  Vec2 across = vertical ? Vec2{1, 0} : Vec2{0, 1};
  float halfLength = 0.5f * (vertical ? size.y : size.x) * ScaleOf(along);
  float r = 0.5f * (vertical ? size.x : size.y) * ScaleOf(across);
  Vec2 c = m_.Apply(center);
  Vec2 axis = m_.ApplyVector(along).normalized();
  float reach = halfLength - r;
  if (reach < b2_linearSlop || axis == Vec2{}) {
    AddBodyCircle(c, std::max(r, halfLength));
    return;
  }
  Vec2 side = Vec2::Perpendicular(axis) * r, tip = axis * reach;
  AddBodyPolygon({c - tip - side, c + tip - side, c + tip + side, c - tip + side}, 0.0f);
  AddBodyCircle(c - tip, r);
  AddBodyCircle(c + tip, r);
}

void FixtureShapes::AddEdge(Vec2 a, Vec2 b, float radius) {
  Vec2 pa = m_.Apply(a), pb = m_.Apply(b);
  if (!pa.IsFinite() || !pb.IsFinite() || !std::isfinite(radius) || (pb - pa).magnitude() < b2_linearSlop) {
    ++dropped_;
    return;
  }
  b2EdgeShape shape;
  shape.SetTwoSided({pa.x, pa.y}, {pb.x, pb.y});
  shape.m_radius = std::max(b2_polygonRadius, radius);
  shapes_.emplace_back(shape);
}

}  // namespace engine
