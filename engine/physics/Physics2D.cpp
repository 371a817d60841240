#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Prefetch.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
// Rays and casts of "infinite" length stop here: Box2D needs a finite segment.
constexpr float kMaxQueryDistance = 100000.0f;

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Box2D's own overlap test of two boxes, its four differences taken and compared at once:
// a cast meets few of a batch's boxes, and each early way out of the plain test was a
// branch guessed wrong.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));
bool BoxesMeet(const b2AABB& a, const b2AABB& b) {
  Float4 from = {b.lowerBound.x, b.lowerBound.y, a.lowerBound.x, a.lowerBound.y};
  Float4 to = {a.upperBound.x, a.upperBound.y, b.upperBound.x, b.upperBound.y};
  Int4 apart = (from - to) > Float4{};
  return (apart[0] | apart[1] | apart[2] | apart[3]) == 0;
}

ContactFilter2D MaskFilter(int32_t layerMask) {
  ContactFilter2D f;
  f.useLayerMask = true;
  f.layerMask = layerMask;
  return f;
}

bool ValidLayer(int layer) {
  if (layer >= 0 && layer < 32) return true;
  Log::Error("Physics2D: layer " + std::to_string(layer) + " is outside 0..31");
  return false;
}

float QueryLength(float distance) {
  if (std::isnan(distance) || distance < 0.0f) return 0.0f;
  return std::min(distance, kMaxQueryDistance);
}

bool FiniteQuery(Vec2 a, Vec2 b, const char* what) {
  if (a.IsFinite() && b.IsFinite()) return true;
  Log::Warning(std::string("Physics2D.") + what + ": position and direction must be finite; no hits");
  return false;
}

RaycastHit2D HitOf(Collider2D* c, Vec2 point, Vec2 normal, float fraction, float length) {
  RaycastHit2D h;
  h.collider = c;
  h.point = point;
  h.normal = normal;
  h.fraction = fraction;
  h.distance = fraction * length;
  h.rigidbody = c->attachedRigidbody();
  h.transform = c->transform();
  return h;
}

// Nearest hit per collider, nearest first.
void SortAndUnique(std::vector<RaycastHit2D>& hits) {
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  std::vector<RaycastHit2D> unique;
  for (const auto& h : hits)
    if (std::none_of(unique.begin(), unique.end(), [&](const auto& u) { return u.collider == h.collider; }))
      unique.push_back(h);
  hits.swap(unique);
}

template <typename Fn>
void QueryBox(b2AABB box, Fn&& fn) {
  struct Cb : b2QueryCallback {
    Fn* fn;
    bool ReportFixture(b2Fixture* f) override {
      (*fn)(f);
      return true;
    }
  } cb;
  cb.fn = &fn;
  PhysicsWorld::Get().world().QueryAABB(&cb, box);
}

void AddUnique(std::vector<Collider2D*>& out, Collider2D* c) {
  if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
}

// Every collider whose shapes overlap `shape` placed at `xf`.
void OverlapShape(const b2Shape& shape, const b2Transform& xf, const ContactFilter2D& filter,
                  std::vector<Collider2D*>& out, const Collider2D* skip = nullptr) {
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  QueryBox(box, [&](b2Fixture* f) {
    Collider2D* c = ColliderOf(f);
    if (!c || c == skip || !c->PassesFilter(filter)) return;
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
      if (b2TestOverlap(&shape, 0, f->GetShape(), i, xf, f->GetBody()->GetTransform())) {
        AddUnique(out, c);
        return;
      }
  });
}

void PointHits(Vec2 point, Vec2 normal, const ContactFilter2D& filter, std::vector<RaycastHit2D>& out) {
  std::vector<Collider2D*> inside;
  Physics2D::OverlapPoint(point, filter, inside);
  for (Collider2D* c : inside) out.push_back(HitOf(c, point, normal, 0.0f, 0.0f));
}

void RaycastCollect(Vec2 origin, Vec2 direction, float distance, const ContactFilter2D& filter,
                    std::vector<RaycastHit2D>& out) {
  out.clear();
  if (!FiniteQuery(origin, direction, "Raycast")) return;
  float length = QueryLength(distance);
  Vec2 dir = direction.normalized();
  Vec2 end = origin + dir * length;
  // A zero ray tests the point; so does one too short to move a point that far out,
  // which Box2D's ray cast would assert on.
  if (dir == Vec2{} || length <= 0.0f || ToB2(end - origin).LengthSquared() <= 0.0f) {
    PointHits(origin, Vec2{}, filter, out);
    return;
  }
  struct Cb : b2RayCastCallback {
    const ContactFilter2D* filter;
    std::vector<RaycastHit2D>* out;
    float length;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
      Collider2D* c = ColliderOf(f);
      if (c && c->PassesFilter(*filter)) out->push_back(HitOf(c, FromB2(p), FromB2(n), fraction, length));
      return 1.0f;  // keep going: every hit is wanted
    }
  } cb;
  cb.filter = &filter;
  cb.out = &out;
  cb.length = length;
  PhysicsWorld::Get().world().RayCast(&cb, ToB2(origin), ToB2(end));
  // Box2D does not report shapes that contain the start of the ray.
  if (Physics2D::queriesStartInColliders) PointHits(origin, -dir, filter, out);
  SortAndUnique(out);
}

// A circle swept from `origin`, made sane once for all the fixtures it is tried on.
struct CircleSweep {
  bool valid = false;
  Vec2 origin, dir;
  float length = 0.0f;
  b2CircleShape circle;
  b2AABB box;    // what the circle covers on its way
  b2AABB reach;  // the same, a slop wider

  CircleSweep(Vec2 from, float radius, Vec2 direction, float distance) {
    if (!FiniteQuery(from, direction, "CircleCast") || !std::isfinite(radius)) return;
    valid = true;
    radius = std::max(radius, 0.0f);
    origin = from;
    length = QueryLength(distance);
    dir = direction.normalized();
    circle.m_radius = radius;
    circle.m_p = ToB2(origin);
    Vec2 end = origin + dir * length;
    box.lowerBound = ToB2(Vec2::Min(origin, end) - Vec2{radius, radius});
    box.upperBound = ToB2(Vec2::Max(origin, end) + Vec2{radius, radius});
    reach = box;
    reach.lowerBound -= b2Vec2(b2_linearSlop, b2_linearSlop);
    reach.upperBound += b2Vec2(b2_linearSlop, b2_linearSlop);
  }
};

float SegmentDistanceSquared(b2Vec2 p, b2Vec2 a, b2Vec2 b) {
  b2Vec2 ab = b - a;
  float length2 = b2Dot(ab, ab);
  float t = length2 > 0.0f ? b2Clamp(b2Dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
  b2Vec2 d = p - (a + t * ab);
  return b2Dot(d, d);
}

// Whether the segment from `a` to `b`, whose signed distances beyond each face plane of a
// convex polygon are `sa` and `sb`, enters the polygon: clipped by every plane, some of
// it is left.
bool SegmentEnters(const float* sa, const float* sb, int32 count) {
  float enter = 0.0f, leave = 1.0f;
  for (int32 k = 0; k < count; ++k) {
    if (sa[k] > 0.0f && sb[k] > 0.0f) return false;
    if (sa[k] > 0.0f) enter = std::max(enter, sa[k] / (sa[k] - sb[k]));
    else if (sb[k] > 0.0f) leave = std::min(leave, sa[k] / (sa[k] - sb[k]));
  }
  return enter <= leave;
}

// The squared distance from a point outside a convex polygon to it.
float PolygonDistanceSquared(b2Vec2 p, const b2PolygonShape& polygon) {
  float nearest = b2_maxFloat;
  for (int32 k = 0; k < polygon.m_count; ++k)
    nearest = std::min(nearest, SegmentDistanceSquared(p, polygon.m_vertices[k],
                                                       polygon.m_vertices[k + 1 < polygon.m_count ? k + 1 : 0]));
  return nearest;
}

// The squared distance from the polygon's corners to the segment from `a` to `b`.
float CornerDistanceSquared(b2Vec2 a, b2Vec2 b, const b2PolygonShape& polygon) {
  float nearest = b2_maxFloat;
  for (int32 k = 0; k < polygon.m_count; ++k) nearest = std::min(nearest, SegmentDistanceSquared(polygon.m_vertices[k], a, b));
  return nearest;
}

// How a sweep stands to one convex polygon, told by plain geometry on the polygon's core:
// starting in touch with it, passing clear of it, starting clear of it, or open. What is
// left open goes to Box2D's own overlap and cast tests, which meet the circle with the
// core's rounded skin; the margin keeps the answers given here a slop clear of the edge
// cases those tests decide. Most of a flame's casts start inside its burning object or
// pass clear of the pieces around it.
enum class PolygonReach { Touching, Clear, StartsClear, Open };

PolygonReach ReachOfPolygon(const CircleSweep& sweep, const b2PolygonShape& polygon, const b2Transform& xf) {
  b2Vec2 a = b2MulT(xf, sweep.circle.m_p);
  b2Vec2 b = b2MulT(xf, ToB2(sweep.origin + sweep.dir * sweep.length));
  float sa[b2_maxPolygonVertices], sb[b2_maxPolygonVertices];
  float start = -b2_maxFloat, path = -b2_maxFloat;
  for (int32 k = 0; k < polygon.m_count; ++k) {
    sa[k] = b2Dot(polygon.m_normals[k], a - polygon.m_vertices[k]);
    sb[k] = b2Dot(polygon.m_normals[k], b - polygon.m_vertices[k]);
    start = std::max(start, sa[k]);
    path = std::max(path, std::min(sa[k], sb[k]));
  }
  if (start <= 0.0f) return PolygonReach::Touching;  // inside every face plane
  float reach = sweep.circle.m_radius + polygon.m_radius;
  float gap = reach + b2_linearSlop, touch = std::max(reach - b2_linearSlop, 0.0f);
  if (path > gap) return PolygonReach::Clear;  // apart along one face's normal
  float fromStart = PolygonDistanceSquared(a, polygon);
  if (fromStart < touch * touch) return PolygonReach::Touching;
  // Apart, the nearest pair has an end of the segment or a corner of the polygon in it.
  if (!SegmentEnters(sa, sb, polygon.m_count) && fromStart > gap * gap &&
      PolygonDistanceSquared(b, polygon) > gap * gap && CornerDistanceSquared(a, b, polygon) > gap * gap)
    return PolygonReach::Clear;
  return fromStart > gap * gap ? PolygonReach::StartsClear : PolygonReach::Open;
}

// One child of a fixture's shape, where its body stands now, and whose it is.
struct ShapeChild {
  const b2Shape* shape;
  int32 index;
  const b2Transform* xf;
  Collider2D* collider;
};

// The hit of a sweep on one child of a shape, if any, handed to `add`.
template <typename Add>
void SweepChild(const CircleSweep& sweep, const ShapeChild& child, Add&& add) {
  const b2Transform& xf = *child.xf;
  Collider2D* c = child.collider;
  b2Transform identity;
  identity.SetIdentity();
  PolygonReach reach = child.shape->GetType() == b2Shape::e_polygon
                           ? ReachOfPolygon(sweep, *static_cast<const b2PolygonShape*>(child.shape), xf)
                           : PolygonReach::Open;
  if (reach == PolygonReach::Clear) return;
  bool overlaps = reach == PolygonReach::Touching ||
                  (reach == PolygonReach::Open && b2TestOverlap(&sweep.circle, 0, child.shape, child.index, identity, xf));
  if (overlaps) {
    if (Physics2D::queriesStartInColliders) {
      RaycastHit2D h = HitOf(c, c->ClosestPoint(sweep.origin), -sweep.dir, 0.0f, sweep.length);
      h.centroid = sweep.origin;
      add(h);
    }
    return;
  }
  if (sweep.dir == Vec2{} || sweep.length <= 0.0f) return;
  b2ShapeCastInput in;
  in.proxyA.Set(child.shape, child.index);
  in.proxyB.Set(&sweep.circle, 0);
  in.transformA = xf;
  in.transformB = identity;
  in.translationB = ToB2(sweep.dir * sweep.length);
  b2ShapeCastOutput res;
  if (!b2ShapeCast(&res, &in)) return;
  RaycastHit2D h = HitOf(c, FromB2(res.point), FromB2(res.normal), res.lambda, sweep.length);
  h.centroid = sweep.origin + sweep.dir * (sweep.length * res.lambda);
  add(h);
}

// The tree holds fattened boxes, which a small cast meets far more often than the shapes
// themselves. A shape lies inside its fixture's own box, and the sweep inside `box`: a
// child whose box stays a slop clear of the sweep can neither overlap nor be hit.
bool MayMeet(const CircleSweep& sweep, const b2AABB& childBox) { return b2TestOverlap(sweep.reach, childBox); }

// The hits of a sweep on one fixture of `c` the world's tree reported, handed to `add`.
template <typename Add>
void SweepShapes(const CircleSweep& sweep, b2Fixture* f, Collider2D* c, Add&& add) {
  const b2Shape* shape = f->GetShape();
  for (int32 i = 0; i < shape->GetChildCount(); ++i)
    if (MayMeet(sweep, f->GetAABB(i))) SweepChild(sweep, {shape, i, &f->GetBody()->GetTransform(), c}, add);
}

template <typename Add>
void SweepAgainst(const CircleSweep& sweep, b2Fixture* f, const ContactFilter2D& filter, Add&& add) {
  Collider2D* c = ColliderOf(f);
  if (c && c->PassesFilter(filter)) SweepShapes(sweep, f, c, add);
}

// Every hit of a circle swept from `origin`, handed to `add` in the order the world's
// tree reports the fixtures (one of several children once for each child box it meets).
template <typename Add>
void CircleCastHits(Vec2 origin, float radius, Vec2 direction, float distance, const ContactFilter2D& filter, Add&& add) {
  CircleSweep sweep(origin, radius, direction, distance);
  if (!sweep.valid) return;
  QueryBox(sweep.box, [&](b2Fixture* f) { SweepAgainst(sweep, f, filter, add); });
}

// Keeps the nearest hit, and among equally near ones the first reported: what
// CircleCastAll lists first.
struct NearestHit {
  RaycastHit2D hit;
  void operator()(const RaycastHit2D& h) {
    if (!hit.collider || h.fraction < hit.fraction) hit = h;
  }
};

void CircleCastCollect(Vec2 origin, float radius, Vec2 direction, float distance, const ContactFilter2D& filter,
                       std::vector<RaycastHit2D>& out) {
  out.clear();
  CircleCastHits(origin, radius, direction, distance, filter, [&](const RaycastHit2D& h) { out.push_back(h); });
  SortAndUnique(out);
}
}  // namespace

// ---- settings ----

void Physics2D::ResetSettings() {
  gravity = {0.0f, -9.81f};
  velocityIterations = 8;
  positionIterations = 3;
  queriesHitTriggers = true;
  queriesStartInColliders = true;
  PhysicsWorld::Get().ResetSettings();
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
  uint32_t mask = PhysicsWorld::Get().layerMask(layer1);
  mask = ignore ? mask & ~(1u << layer2) : mask | (1u << layer2);
  PhysicsWorld::Get().SetLayerMask(layer1, mask);
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
  return !PhysicsWorld::Get().LayersCollide(layer1, layer2);
}

int32_t Physics2D::GetLayerCollisionMask(int layer) {
  return ValidLayer(layer) ? static_cast<int32_t>(PhysicsWorld::Get().layerMask(layer)) : 0;
}

void Physics2D::SetLayerCollisionMask(int layer, int32_t mask) {
  if (ValidLayer(layer)) PhysicsWorld::Get().SetLayerMask(layer, static_cast<uint32_t>(mask));
}

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
  if (!a || !b) {
    Log::Warning("Physics2D.IgnoreCollision: both colliders are needed");
    return;
  }
  PhysicsWorld::Get().SetIgnored(a, b, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
  return PhysicsWorld::Get().IsIgnored(a, b);
}

void Physics2D::SyncTransforms() {
  PhysicsWorld& w = PhysicsWorld::Get();
  for (Rigidbody2D* rb : std::vector<Rigidbody2D*>(w.bodies())) rb->PullTransform();
  for (Collider2D* c : std::vector<Collider2D*>(w.colliders())) c->SyncTransform(kPositionChanged | kRotationChanged);
}

// ---- rays ----

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int32_t layerMask) {
  return Raycast(origin, direction, MaskFilter(layerMask), distance);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, const ContactFilter2D& filter, float distance) {
  std::vector<RaycastHit2D> hits;
  RaycastCollect(origin, direction, distance, filter, hits);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int32_t layerMask) {
  std::vector<RaycastHit2D> hits;
  RaycastCollect(origin, direction, distance, MaskFilter(layerMask), hits);
  return hits;
}

int Physics2D::Raycast(Vec2 origin, Vec2 direction, const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
                       float distance) {
  RaycastCollect(origin, direction, distance, filter, results);
  return static_cast<int>(results.size());
}

int Physics2D::RaycastNonAlloc(Vec2 origin, Vec2 direction, std::vector<RaycastHit2D>& results, float distance,
                               int32_t layerMask) {
  std::vector<RaycastHit2D> hits;
  RaycastCollect(origin, direction, distance, MaskFilter(layerMask), hits);
  size_t n = std::min(hits.size(), results.size());
  std::copy_n(hits.begin(), n, results.begin());
  return static_cast<int>(n);
}

RaycastHit2D Physics2D::Linecast(Vec2 start, Vec2 end, int32_t layerMask) {
  return Raycast(start, end - start, (end - start).magnitude(), layerMask);
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vec2 start, Vec2 end, int32_t layerMask) {
  return RaycastAll(start, end - start, (end - start).magnitude(), layerMask);
}

// ---- overlaps ----

int Physics2D::OverlapPoint(Vec2 point, const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
  results.clear();
  if (!point.IsFinite()) return 0;
  b2AABB box;
  box.lowerBound = ToB2(point - Vec2{1e-4f, 1e-4f});
  box.upperBound = ToB2(point + Vec2{1e-4f, 1e-4f});
  QueryBox(box, [&](b2Fixture* f) {
    Collider2D* c = ColliderOf(f);
    if (c && c->PassesFilter(filter) && f->TestPoint(ToB2(point))) AddUnique(results, c);
  });
  return static_cast<int>(results.size());
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int32_t layerMask) {
  auto all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int32_t layerMask) {
  std::vector<Collider2D*> out;
  OverlapPoint(point, MaskFilter(layerMask), out);
  return out;
}

int Physics2D::OverlapCircle(Vec2 point, float radius, const ContactFilter2D& filter,
                             std::vector<Collider2D*>& results) {
  results.clear();
  if (!point.IsFinite() || !std::isfinite(radius)) return 0;
  b2CircleShape circle;
  circle.m_radius = std::max(radius, 0.0f);
  b2Transform xf(ToB2(point), b2Rot(0.0f));
  OverlapShape(circle, xf, filter, results);
  return static_cast<int>(results.size());
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, int32_t layerMask) {
  auto all = OverlapCircleAll(point, radius, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, int32_t layerMask) {
  std::vector<Collider2D*> out;
  OverlapCircle(point, radius, MaskFilter(layerMask), out);
  return out;
}

int Physics2D::OverlapBox(Vec2 point, Vec2 size, float angle, const ContactFilter2D& filter,
                          std::vector<Collider2D*>& results) {
  results.clear();
  if (!point.IsFinite() || !size.IsFinite() || !std::isfinite(angle)) return 0;
  // A flat box would have no normals; give it a hair of thickness.
  constexpr float kThin = 1e-4f;
  b2PolygonShape box;
  box.SetAsBox(std::max(size.x * 0.5f, kThin), std::max(size.y * 0.5f, kThin));
  b2Transform xf(ToB2(point), b2Rot(angle * Mathf::Deg2Rad));
  OverlapShape(box, xf, filter, results);
  return static_cast<int>(results.size());
}

Collider2D* Physics2D::OverlapBox(Vec2 point, Vec2 size, float angle, int32_t layerMask) {
  auto all = OverlapBoxAll(point, size, angle, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 point, Vec2 size, float angle, int32_t layerMask) {
  std::vector<Collider2D*> out;
  OverlapBox(point, size, angle, MaskFilter(layerMask), out);
  return out;
}

int Physics2D::OverlapCollider(const Collider2D* collider, const ContactFilter2D& filter,
                               std::vector<Collider2D*>& results) {
  results.clear();
  if (!collider || !collider->body()) return 0;
  std::vector<Collider2D*> part;
  for (b2Fixture* f : collider->fixtures())
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      part.clear();
      OverlapShape(*f->GetShape(), collider->body()->GetTransform(), filter, part, collider);
      for (Collider2D* c : part)
        if (c->body() != collider->body()) AddUnique(results, c);
    }
  return static_cast<int>(results.size());
}

// ---- casts ----

// Only the nearest hit is kept: the rest are neither gathered nor sorted.
RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, int32_t layerMask) {
  NearestHit nearest;
  CircleCastHits(origin, radius, direction, distance, MaskFilter(layerMask), nearest);
  return nearest.hit;
}

// A cloud of particles makes many short casts side by side, and each look through the
// world's tree would walk much the same branches. One look for the box they all sweep
// lists the proxies in the tree's own order; each cast then takes those whose fattened box
// its sweep meets, which are the ones, in the order, that its own look would have found.
// A cloud spread over too much of the world looks once per cast instead.
void Physics2D::CircleCasts(const std::vector<CircleCastQuery>& casts, int32_t layerMask,
                            std::vector<RaycastHit2D>& hits) {
  constexpr size_t kMaxSharedProxies = 256;
  hits.assign(casts.size(), RaycastHit2D{});
  ContactFilter2D filter = MaskFilter(layerMask);
  // Kept from call to call, as the proxies' list is: particles cast every frame.
  static std::vector<CircleSweep> sweeps;
  sweeps.clear();
  b2AABB all;
  bool any = false;
  for (const CircleCastQuery& q : casts) {
    sweeps.emplace_back(q.origin, q.radius, q.direction, q.distance);
    if (!sweeps.back().valid) continue;
    if (any) all.Combine(sweeps.back().box);
    else all = sweeps.back().box;
    any = true;
  }
  if (!any) return;
  const b2BroadPhase& broadPhase = PhysicsWorld::Get().world().GetContactManager().m_broadPhase;
  struct Lister {
    std::vector<int32> proxies;
    bool QueryCallback(int32 proxy) {
      proxies.push_back(proxy);
      return proxies.size() <= kMaxSharedProxies;
    }
  };
  static Lister lister;
  lister.proxies.clear();
  broadPhase.Query(&lister, all);
  bool shared = lister.proxies.size() <= kMaxSharedProxies;
  // The filter asks nothing of the cast: it is asked once per proxy, and the proxies it
  // turns away leave the list before any cast walks it. A fixture of one child keeps that
  // child's box and shape at hand, so a cast passing near it reads no more of the fixture.
  struct Candidate {
    b2AABB childBox;
    b2Fixture* fixture;
    ShapeChild child;
    bool single;
  };
  static std::vector<Candidate> candidates;
  static std::vector<b2AABB> fatBoxes;  // the candidates' own, side by side for the casts' pass
  candidates.clear();
  fatBoxes.clear();
  // Each proxy leads through its fixture to its collider, shape and body, all scattered:
  // one pass asks for every fixture, the next for what the filter reads of every collider
  // (its link to its object and its trigger switch, which follow its base parts) and for
  // what the narrow phase of the few casts passing near it reads, before any is read.
  static std::vector<b2Fixture*> fixtures;
  fixtures.clear();
  if (shared) {
    for (int32 proxy : lister.proxies) {
      fixtures.push_back(static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxy))->fixture);
      Prefetch(fixtures.back(), sizeof(b2Fixture));
    }
    for (b2Fixture* f : fixtures) {
      Prefetch(ColliderOf(f), sizeof(Behaviour) + sizeof(bool));
      Prefetch(f->GetShape(), sizeof(b2PolygonShape));
      Prefetch(&f->GetBody()->GetTransform(), sizeof(b2Transform));
    }
    for (size_t n = 0; n < lister.proxies.size(); ++n) {
      b2Fixture* f = fixtures[n];
      Collider2D* c = ColliderOf(f);
      if (!c || !c->PassesFilter(filter)) continue;
      bool single = f->GetShape()->GetChildCount() == 1;
      fatBoxes.push_back(broadPhase.GetFatAABB(lister.proxies[n]));
      candidates.push_back(
          {single ? f->GetAABB(0) : b2AABB{}, f, {f->GetShape(), 0, &f->GetBody()->GetTransform(), c}, single});
    }
  }
  static std::vector<uint32_t> met;
  met.resize(fatBoxes.size());
  for (size_t i = 0; i < sweeps.size(); ++i) {
    const CircleSweep& sweep = sweeps[i];
    if (!sweep.valid) continue;
    NearestHit nearest;
    if (!shared) {
      QueryBox(sweep.box, [&](b2Fixture* f) { SweepAgainst(sweep, f, filter, nearest); });
    } else {
      // The candidates whose boxes the cast meets, listed in their order without a branch.
      size_t count = 0;
      for (size_t n = 0; n < fatBoxes.size(); ++n) {
        met[count] = static_cast<uint32_t>(n);
        count += BoxesMeet(fatBoxes[n], sweep.box);
      }
      for (size_t m = 0; m < count; ++m) {
        const Candidate& k = candidates[met[m]];
        if (!k.single) SweepShapes(sweep, k.fixture, k.child.collider, nearest);
        else if (MayMeet(sweep, k.childBox)) SweepChild(sweep, k.child, nearest);
      }
    }
    hits[i] = nearest.hit;
  }
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                   int32_t layerMask) {
  std::vector<RaycastHit2D> hits;
  CircleCastCollect(origin, radius, direction, distance, MaskFilter(layerMask), hits);
  return hits;
}

// ---- pairs ----

ColliderDistance2D Physics2D::Distance(const Collider2D* a, const Collider2D* b) {
  return a ? a->Distance(b) : ColliderDistance2D{};
}
Vec2 Physics2D::ClosestPoint(Vec2 point, const Collider2D* collider) {
  return collider ? collider->ClosestPoint(point) : point;
}
Vec2 Physics2D::ClosestPoint(Vec2 point, const Rigidbody2D* body) { return body ? body->ClosestPoint(point) : point; }
int Physics2D::GetContacts(const Collider2D* c, const ContactFilter2D& f, std::vector<ContactPoint2D>& out) {
  out.clear();
  return c ? c->GetContacts(f, out) : 0;
}
int Physics2D::GetContacts(const Collider2D* c, const ContactFilter2D& f, std::vector<Collider2D*>& out) {
  out.clear();
  return c ? c->GetContacts(f, out) : 0;
}
int Physics2D::GetContacts(const Rigidbody2D* b, const ContactFilter2D& f, std::vector<ContactPoint2D>& out) {
  out.clear();
  return b ? b->GetContacts(f, out) : 0;
}
int Physics2D::GetContacts(const Rigidbody2D* b, const ContactFilter2D& f, std::vector<Collider2D*>& out) {
  out.clear();
  return b ? b->GetContacts(f, out) : 0;
}
bool Physics2D::IsTouching(const Collider2D* a, const Collider2D* b) { return a && a->IsTouching(b); }

}  // namespace engine
