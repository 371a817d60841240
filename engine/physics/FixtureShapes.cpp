#include "engine/physics/FixtureShapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// Past this a body-space length is no shape of a game but an overflow on its way: the
// areas and inertias Box2D derives from it would leave float range.
constexpr float kMaxLength = 1e5f;

bool InReach(Vec2 p) { return p.IsFinite() && std::fabs(p.x) <= kMaxLength && std::fabs(p.y) <= kMaxLength; }

std::vector<Vec2> Welded(const std::vector<Vec2>& points) {
  std::vector<Vec2> unique;
  for (Vec2 p : points) {
    if (!InReach(p)) return {};
    bool near = false;
    for (Vec2 q : unique) near = near || (p - q).sqrMagnitude() < kWeldDistance * kWeldDistance;
    if (!near) unique.push_back(p);
  }
  return unique;
}

// Monotone chain over points sorted by x then y; exactly collinear points are dropped.
std::vector<Vec2> MonotoneChain(const std::vector<Vec2>& sorted) {
  std::vector<Vec2> hull(sorted.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < sorted.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0.0f) --k;
    hull[k++] = sorted[i];
  }
  for (size_t i = sorted.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0.0f) --k;
    hull[k++] = sorted[i];
  }
  hull.resize(k > 0 ? k - 1 : 0);
  return hull;
}

// A corner that lies within the weld distance of the line through its neighbours is no
// corner: the cross products that decide it are rounding noise, and a hull builder that
// trusts their sign (Box2D's gift wrap among them) can walk round the hull for ever, or
// drop the corner. That noise grows with the coordinates and lengths in play: seen from
// the tip of a needle thousands of units long, corners near its base that stand well
// clear of the weld distance still lie within it.
constexpr float kNoise = 4.0f * std::numeric_limits<float>::epsilon();

float Reach(Vec2 p) { return std::max(std::fabs(p.x), std::fabs(p.y)); }

// How far off a float cross product of a - o and b - o can be: each difference is off by
// up to an ulp of its coordinates, and the product by an ulp of its size.
float CrossNoise(Vec2 o, Vec2 a, Vec2 b) {
  float la = (a - o).magnitude(), lb = (b - o).magnitude();
  return kNoise * (std::max(Reach(o), Reach(a)) * lb + std::max(Reach(o), Reach(b)) * la + la * lb);
}

// The hull runs counter-clockwise, so a true corner turns left by more than that. One
// that turns right is no corner either: it can be left behind when a flat neighbour goes.
bool FlatCorner(const std::vector<Vec2>& hull, size_t i) {
  Vec2 prev = hull[(i + hull.size() - 1) % hull.size()], cur = hull[i], next = hull[(i + 1) % hull.size()];
  float noise = std::max(CrossNoise(prev, cur, next), CrossNoise(next, cur, prev));
  float leftTurn = -Cross(prev, next, cur);
  return leftTurn <= std::max(kWeldDistance * (next - prev).magnitude(), noise);
}

void DropFlatCorners(std::vector<Vec2>& hull) {
  for (bool dropped = true; dropped;) {
    dropped = false;
    for (size_t i = 0; hull.size() >= 3 && i < hull.size();) {
      if (!FlatCorner(hull, i)) {
        ++i;
        continue;
      }
      hull.erase(hull.begin() + static_cast<std::ptrdiff_t>(i));
      dropped = true;
    }
  }
}

// The shape Box2D's own Set builds from a clean counter-clockwise hull, filled in
// directly so that its hull builder never runs on our points: the same first vertex (the
// rightmost, lowest of ties), the same normals and the same centroid formula, so a shape
// Set could build comes out bit for bit as Set would make it.
b2PolygonShape PolygonOf(const std::vector<Vec2>& hull) {
  size_t first = 0;
  for (size_t i = 1; i < hull.size(); ++i)
    if (hull[i].x > hull[first].x || (hull[i].x == hull[first].x && hull[i].y < hull[first].y)) first = i;
  b2PolygonShape shape;
  int32 n = static_cast<int32>(hull.size());
  shape.m_count = n;
  for (int32 i = 0; i < n; ++i) {
    Vec2 p = hull[(first + static_cast<size_t>(i)) % hull.size()];
    shape.m_vertices[i] = {p.x, p.y};
  }
  for (int32 i = 0; i < n; ++i) {
    shape.m_normals[i] = b2Cross(shape.m_vertices[(i + 1) % n] - shape.m_vertices[i], 1.0f);
    shape.m_normals[i].Normalize();
  }
  b2Vec2 origin = shape.m_vertices[0], centroid(0.0f, 0.0f);
  float area = 0.0f;
  for (int32 i = 0; i < n; ++i) {
    b2Vec2 p1 = origin - origin, p2 = shape.m_vertices[i] - origin;
    b2Vec2 p3 = i + 1 < n ? shape.m_vertices[i + 1] - origin : origin - origin;
    float triangle = 0.5f * b2Cross(p2 - p1, p3 - p1);
    area += triangle;
    centroid += triangle * (1.0f / 3.0f) * (p1 + p2 + p3);
  }
  shape.m_centroid = (1.0f / area) * centroid + origin;
  return shape;
}
}  // namespace

std::vector<Vec2> FixtureShapes::ValidHull(std::vector<Vec2> points) {
  std::vector<Vec2> unique = Welded(points);
  if (unique.size() < 3) return {};
  std::sort(unique.begin(), unique.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vec2> hull = MonotoneChain(unique);
  DropFlatCorners(hull);
  if (hull.size() < 3 || hull.size() > b2_maxPolygonVertices || Area(hull) < kMinArea) return {};
  return hull;
}

float FixtureShapes::ScaleOf(Vec2 d) const { return m_.ApplyVector(d).magnitude(); }

void FixtureShapes::AddBodyPolygon(std::vector<Vec2> points, float radius) {
  std::vector<Vec2> hull = ValidHull(std::move(points));
  if (hull.empty() || !std::isfinite(radius) || radius > kMaxLength) {
    ++dropped_;
    return;
  }
  b2PolygonShape shape = PolygonOf(hull);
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
  if (!InReach(center) || !std::isfinite(radius) || radius < kMinRadius || radius > kMaxLength) {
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
  if (!InReach(pa) || !InReach(pb) || !std::isfinite(radius) || radius > kMaxLength || (pb - pa).magnitude() < b2_linearSlop) {
    ++dropped_;
    return;
  }
  b2EdgeShape shape;
  shape.SetTwoSided({pa.x, pa.y}, {pb.x, pb.y});
  shape.m_radius = std::max(b2_polygonRadius, radius);
  shapes_.emplace_back(shape);
}

}  // namespace engine
