/*
 * Puts a collider's shapes on a Box2D body as fixtures and answers contact, overlap and distance
 * queries from them. Enabling attaches it to the nearest Rigidbody2D at or above its object, or
 * else to a static body of its own. Geometry is baked into the body's frame through toBody_, so a
 * change of settings or of that map destroys the fixtures and makes them anew. Attaching and
 * syncing do nothing while the world is locked. Each fixture's user data points back to its
 * collider, which is how contacts are traced to their owners.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/FixtureShapes.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ValueCheck.h"

namespace engine {

namespace {
constexpr float kDefaultFriction = 0.4f;

// Position and turn without scale, since a Box2D body has none. The scale therefore stays in the
// map ToBodyMap makes and ends up in the shapes.
Affine2 RigidOf(const Transform* t) {
  Vec3 p = t->position();
  float a = Rigidbody2D::BodyAngleOf(t) * Mathf::Deg2Rad;
  float c = std::cos(a), s = std::sin(a);
  return {c, s, -s, c, p.x, p.y};
}

bool SameMap(const Affine2& x, const Affine2& y) {
  // Absolute slack per entry: a map worked out again after a rigid move differs by rounding, and
  // that alone must not rebuild fixtures.
  constexpr float e = 1e-5f;
  return std::fabs(x.a - y.a) < e && std::fabs(x.b - y.b) < e && std::fabs(x.c - y.c) < e &&
         std::fabs(x.d - y.d) < e && std::fabs(x.tx - y.tx) < e && std::fabs(x.ty - y.ty) < e;
}
}  // namespace

Collider2D::Collider2D() {
  receivesTransformChanges_ = true;
  ignoredTransformChanges_ = kPoseFromPhysics;  // the body already stands where it was written
}
// Only the base and the settings are copied. The body and fixture pointers are not, as those
// fixtures carry the other collider's address.
Collider2D::Collider2D(const Collider2D& other) : Behaviour(other), s_(other.s_) {}
Collider2D& Collider2D::operator=(const Collider2D& other) {
  Behaviour::operator=(other);
  s_ = other.s_;
  // A derived type's fields are copied after this returns: rebuild before the next step.
  shapesStale_ = true;
  PhysicsWorld::Get().NoteColliderChanged();
  return *this;
}
Collider2D::~Collider2D() = default;

bool Collider2D::Finite(Vec2 v, const char* what) const { return ValueCheck::Finite(this, "Collider2D", v, what); }
bool Collider2D::Finite(float v, const char* what) const { return ValueCheck::Finite(this, "Collider2D", v, what); }

void Collider2D::SetIsTrigger(bool trigger) {
  // An equal value stops here, because a rebuild destroys the fixtures and with them their
  // contacts.
  if (s_.isTrigger == trigger) return;
  s_.isTrigger = trigger;
  ShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
  if (!Finite(offset, "offset") || offset == s_.offset) return;
  s_.offset = offset;
  ShapeChanged();
}

void Collider2D::SetDensity(float density) {
  if (!ValueCheck::NonNegative(this, "Collider2D", density, "density")) return;
  s_.density = density;
  ShapeChanged();
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  s_.material = std::move(material);
  ShapeChanged();
}

// The collider's own material wins, then the body's, then the default. Fixtures hold a copy taken
// in CreateFixtures, so a rebuild such as Refresh is what brings a later value to them.
float Collider2D::friction() const {
  if (s_.material) return s_.material->friction;
  if (rb_ && rb_->sharedMaterial()) return rb_->sharedMaterial()->friction;
  return kDefaultFriction;
}

float Collider2D::bounciness() const {
  if (s_.material) return s_.material->bounciness;
  if (rb_ && rb_->sharedMaterial()) return rb_->sharedMaterial()->bounciness;
  return 0.0f;
}

void Collider2D::Refresh() { ShapeChanged(); }

void Collider2D::ShapeChanged() {
  shapesStale_ = false;
  // Nothing to rebuild while detached: AttachToBody builds from the settings as they are then.
  if (!body_) return;
  DestroyFixtures();
  CreateFixtures();
  if (rb_) rb_->ApplyMass();
}

// ---- attachment ----

void Collider2D::OnEnable() {
  PhysicsWorld::Get().AddCollider(this);
  AttachToBody();
}

void Collider2D::OnDisable() {
  // Detaching comes first, so the fixtures are gone before the world drops the collider from its
  // books.
  DetachFromBody();
  PhysicsWorld::Get().RemoveCollider(this);
}

void Collider2D::OnDestroy() { PhysicsWorld::Get().ForgetCollider(this); }

// Starts at this object itself. A Rigidbody2D without a live b2Body is passed over, and the search
// goes on upwards.
Rigidbody2D* Collider2D::FindBody() const {
  for (GameObject* go = gameObject(); go; go = go->parentObject())
    if (auto* rb = go->GetComponent<Rigidbody2D>(); rb && rb->body()) return rb;
  return nullptr;
}

// Asks each ancestor for its own flag, so one that is already inactive counts even if this object
// still reports itself active.
bool Collider2D::BeingDeactivated() const {
  for (GameObject* go = gameObject(); go; go = go->parentObject())
    if (!go->activeInHierarchy()) return true;
  return false;
}

void Collider2D::AttachToBody() {
  if (body_ || !isActiveAndEnabled() || BeingDeactivated()) return;
  PhysicsWorld& w = PhysicsWorld::Get();
  // Box2D cannot create bodies or fixtures during a step. body_ stays null, so a later call can
  // still attach.
  if (w.locked()) return;
  rb_ = FindBody();
  if (rb_) {
    body_ = rb_->body();
    rb_->Attach(this);
  } else {
    // A default b2BodyDef is a static body at the origin; a pose that fails the check below leaves
    // it there.
    b2BodyDef def;
    Vec2 p = transform()->position();
    float angle = Rigidbody2D::BodyAngleOf(transform()) * Mathf::Deg2Rad;
    if (Finite(p, "position") && Finite(angle, "rotation")) {  // Box2D asserts on a pose that is not
      def.position = ToB2(p);
      def.angle = angle;
    }
    body_ = w.CreateBody(def);
    ownBody_ = true;
  }
  // Remembered so that LayerChanged can tell when the fixtures need filtering again.
  layer_ = gameObject()->layer();
  CreateFixtures();
  // Must follow CreateFixtures: the fixtures have zero density, so Box2D does not work out their
  // mass itself.
  if (rb_) rb_->ApplyMass();
}

void Collider2D::DetachFromBody() {
  if (!body_) return;
  DestroyFixtures();
  if (ownBody_) PhysicsWorld::Get().world().DestroyBody(body_);
  else if (rb_) {
    // The local keeps the pointer for the two calls below, while rb_ is already null for whatever
    // they run. Mass is summed after Detach, so this collider no longer counts.
    Rigidbody2D* rb = rb_;
    rb_ = nullptr;
    rb->Detach(this);
    rb->ApplyMass();
  }
  body_ = nullptr;
  ownBody_ = false;
  rb_ = nullptr;
}

// The body went away with its fixtures (Box2D destroyed them with it).
void Collider2D::FixturesDestroyedWithBody() {
  // Pointers are only dropped here; passing them to DestroyFixture would touch freed memory.
  fixtures_.clear();
  body_ = nullptr;
  rb_ = nullptr;
  ownBody_ = false;
}

// Goes from collider space to the world, then back into the unscaled body frame. With a body at
// (5, 0) and a child at (6, 0) scaled by 2, neither turned, the map doubles and adds (1, 0): the
// local corner (0.5, 0.5) lands at (2, 1). The rigid part has determinant 1, so it can be inverted
// whatever the scale.
Affine2 Collider2D::ToBodyMap() const {
  const Transform* frame = rb_ ? rb_->transform() : transform();
  return RigidOf(frame).Inverse() * transform()->localToWorld();
}

void Collider2D::CreateFixtures() {
  // Kept as the map these fixtures were built with; SyncTransform compares against it.
  toBody_ = ToBodyMap();
  FixtureShapes shapes(toBody_);
  BuildShapes(shapes);
  // A body scaled to nothing (shrinking away before it goes) has no shape on purpose.
  Vec3 scale = transform()->lossyScale();
  bool scaledAway = scale.x == 0.0f || scale.y == 0.0f;
  if (shapes.dropped() > 0 && !warnedDropped_ && !scaledAway) {
    Log::Warning("Collider2D on \"" + gameObject()->name + "\": " + std::to_string(shapes.dropped()) +
                 " degenerate shape(s) (zero size, too few distinct points or zero scale) left out");
  }
  // A run of rebuilds that drop shapes warns at most once; a build that drops none arms the
  // warning again.
  warnedDropped_ = shapes.dropped() > 0;
  b2FixtureDef def;
  def.density = 0.0f;  // the body's mass is summed by Rigidbody2D::ApplyMass
  def.friction = friction();
  def.restitution = bounciness();
  def.isSensor = s_.isTrigger;
  // AppendContacts casts this back to a Collider2D to find whose fixture is in a contact.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  for (const auto& shape : shapes.shapes()) {
    // The visit gives whichever shape type is held as its b2Shape base. CreateFixture clones the
    // shape, so the local list may go at the end of this method.
    def.shape = std::visit([](const auto& s) -> const b2Shape* { return &s; }, shape);
    fixtures_.push_back(body_->CreateFixture(&def));
  }
  if (!fixtures_.empty()) WakeOverlapping();
}

// The stored density counts only under a body with auto mass; otherwise it is 1 for each collider.
float Collider2D::massDensity() const { return rb_ && rb_->useAutoMass() ? s_.density : 1.0f; }

void Collider2D::DestroyFixtures() {
  if (!body_) return;
  for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
  fixtures_.clear();
}

// Box2D only updates contacts of awake bodies: a new shape must wake what it touches,
// so a trigger placed over a sleeping body still sees it.
void Collider2D::WakeOverlapping() {
  // A body that can move only needs waking itself, since one awake non-static body is enough for
  // Box2D to update a contact. A static body has to wake the others.
  if (body_->GetType() != b2_staticBody) {
    body_->SetAwake(true);
    return;
  }
  struct Waker : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
      // True keeps the query going to the next fixture.
      return true;
    }
  } waker;
  b2AABB box;
  // Starts inside out, so the first Combine gives exactly the first shape's box.
  box.lowerBound = {b2_maxFloat, b2_maxFloat};
  box.upperBound = {-b2_maxFloat, -b2_maxFloat};
  for (b2Fixture* f : fixtures_)
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB a;
      f->GetShape()->ComputeAABB(&a, body_->GetTransform(), i);
      box.Combine(a);
    }
  PhysicsWorld::Get().world().QueryAABB(&waker, box);
}

void Collider2D::OnTransformChanged(uint32_t changes) {
  // The world is copying body poses into transforms; syncing back would only feed them to the
  // bodies again.
  if (PhysicsWorld::Get().writingTransforms()) return;
  SyncTransform(changes);
}

void Collider2D::SyncTransform(uint32_t changes) {
  if (!body_ || PhysicsWorld::Get().locked()) return;
  // The body's frame is this very transform, so a plain move or turn shifts the body and leaves
  // toBody_ as it was, without new fixtures.
  if (ownBody_) {
    Vec2 p = transform()->position();
    float angle = Rigidbody2D::BodyAngleOf(transform()) * Mathf::Deg2Rad;
    if (Finite(p, "position") && Finite(angle, "rotation")) {
      body_->SetTransform(ToB2(p), angle);
      PhysicsWorld::Get().NoteStaticMoved();
    }
  }
  if (changes & kParentChanged) {
    // The nearest body may be another one now.
    DetachFromBody();
    AttachToBody();
    // AttachToBody has built the fixtures with the current map, so there is nothing left to
    // compare.
    return;
  }
  // Under a Rigidbody2D only a change relative to the body counts. If body and child both move by
  // 3, the map stays the same; if the child alone moves or scales, the fixtures are rebuilt.
  if (!SameMap(ToBodyMap(), toBody_)) ShapeChanged();
}

bool Collider2D::LayerChanged() const { return gameObject() && gameObject()->layer() != layer_; }

void Collider2D::Refilter() {
  // Recorded first, so LayerChanged turns false. Box2D's Refilter then flags existing contacts for
  // a new check and lets new pairs form.
  if (gameObject()) layer_ = gameObject()->layer();
  for (b2Fixture* f : fixtures_) f->Refilter();
}

bool Collider2D::PassesFilter(const ContactFilter2D& filter) const {
  // A trigger passes if either the filter or the global setting lets triggers in.
  if (s_.isTrigger && !(filter.useTriggers || Physics2D::queriesHitTriggers)) return false;
  // One bit per layer: for layer 3 a mask of 8 passes, as 8 >> 3 is 1.
  if (filter.useLayerMask && !((filter.layerMask >> gameObject()->layer()) & 1)) return false;
  if (filter.useDepth) {
    float z = transform()->position().z;
    if (z < filter.minDepth || z > filter.maxDepth) return false;
  }
  return true;
}

// ---- queries ----

Bounds Collider2D::bounds() const {
  // Without fixtures the result is this zero-size box at the transform.
  Bounds b(transform()->position(), Vec3{});
  bool any = false;
  for (b2Fixture* f : fixtures_)
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB a;
      f->GetShape()->ComputeAABB(&a, body_->GetTransform(), i);
      Vec3 mn{a.lowerBound.x, a.lowerBound.y, b.center.z}, mx{a.upperBound.x, a.upperBound.y, b.center.z};
      // The first shape replaces the starting box. Encapsulating it would also take in the
      // transform's position, which an offset collider may not cover.
      if (!any) b.SetMinMax(mn, mx);
      else b.Encapsulate(Bounds((mn + mx) * 0.5f, mx - mn));
      any = true;
    }
  return b;
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(ToB2(point))) return true;
  return false;
}

Vec2 Collider2D::ClosestPoint(Vec2 point) const {
  // With no shape, or a point that is not finite, the input comes back unchanged, as it does for a
  // point inside.
  if (fixtures_.empty() || !point.IsFinite()) return point;
  if (OverlapPoint(point)) return point;
  b2CircleShape dot;
  // A circle of radius 0 stands in for the point, because b2Distance compares two shapes.
  dot.m_radius = 0.0f;
  dot.m_p = ToB2(point);
  float best = b2_maxFloat;
  Vec2 result = point;
  for (b2Fixture* f : fixtures_)
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2DistanceInput in;
      in.proxyA.Set(f->GetShape(), i);
      in.proxyB.Set(&dot, 0);
      in.transformA = body_->GetTransform();
      in.transformB.SetIdentity();
      // Moves pointA from the core out to the rounded surface: for a circle of radius 0.5 at the
      // origin and the point (2, 0) the result is (0.5, 0).
      in.useRadii = true;
      b2SimplexCache cache;
      // An empty cache: b2Distance reads it as a warm start, and count is not set otherwise.
      cache.count = 0;
      b2DistanceOutput out;
      b2Distance(&out, &cache, &in);
      if (out.distance < best) {
        best = out.distance;
        result = FromB2(out.pointA);
      }
    }
  return result;
}

// Tries each pair of child shapes and keeps the smallest signed distance, negative when they
// overlap. If either side has no fixtures, the result returns before isValid is set.
ColliderDistance2D Collider2D::Distance(const Collider2D* other) const {
  ColliderDistance2D d;
  if (!other || fixtures_.empty() || other->fixtures_.empty()) return d;
  d.distance = b2_maxFloat;
  for (b2Fixture* fa : fixtures_)
    for (b2Fixture* fb : other->fixtures_)
      for (int32 i = 0; i < fa->GetShape()->GetChildCount(); ++i)
        for (int32 j = 0; j < fb->GetShape()->GetChildCount(); ++j) {
          b2DistanceInput in;
          in.proxyA.Set(fa->GetShape(), i);
          in.proxyB.Set(fb->GetShape(), j);
          in.transformA = body_->GetTransform();
          in.transformB = other->body_->GetTransform();
          in.useRadii = false;  // core shapes: their distance less the radii can go negative
          b2SimplexCache cache;
          cache.count = 0;
          b2DistanceOutput out;
          b2Distance(&out, &cache, &in);
          float ra = fa->GetShape()->m_radius, rb = fb->GetShape()->m_radius;
          // Two circles of radius 0.5 with centres 0.8 apart give 0.8 - 0.5 - 0.5 = -0.2.
          float dist = out.distance - ra - rb;
          if (dist >= d.distance) continue;
          Vec2 n = (FromB2(out.pointB) - FromB2(out.pointA)).normalized();
          d.distance = dist;
          d.normal = n;
          // The core points move out by their radii along the normal from A to B. For those
          // circles, with A at 0, pointA is at 0.5 and pointB at 0.3, crossed by the overlap.
          d.pointA = FromB2(out.pointA) + n * ra;
          d.pointB = FromB2(out.pointB) - n * rb;
        }
  d.isValid = true;
  return d;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
  if (!other) return false;
  std::vector<Collider2D*> touching;
  // Reads the contacts Box2D keeps, so the answer is as of their last update, not a fresh overlap
  // test.
  GetContacts(ContactFilter2D::NoFilter(), touching);
  return std::find(touching.begin(), touching.end(), other) != touching.end();
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
  std::vector<Collider2D*> touching;
  GetContacts(ContactFilter2D::NoFilter().SetLayerMask(layerMask), touching);
  return !touching.empty();
}

int Collider2D::GetContacts(const ContactFilter2D& filter, std::vector<ContactPoint2D>& out) const {
  out.clear();
  AppendContacts(filter, out);
  return static_cast<int>(out.size());
}

void Collider2D::AppendContacts(const ContactFilter2D& filter, std::vector<ContactPoint2D>& out) const {
  std::vector<Collider2D*> others;
  GetContacts(filter, others);
  if (others.empty()) return;
  // Entries already in the list belong to the caller; only those added from here on have their
  // normals turned.
  size_t first = out.size();
  PhysicsWorld::Get().GatherContacts(const_cast<Collider2D*>(this), others, out);
  // Seen from this collider: from the other one towards it.
  for (size_t i = first; i < out.size(); ++i) out[i].normal = -out[i].normal;
}

int Collider2D::GetContacts(std::vector<ContactPoint2D>& out) const { return GetContacts(ContactFilter2D{}, out); }

int Collider2D::GetContacts(const ContactFilter2D& filter, std::vector<Collider2D*>& out) const {
  out.clear();
  AppendContacts(filter, out);
  return static_cast<int>(out.size());
}

void Collider2D::AppendContacts(const ContactFilter2D& filter, std::vector<Collider2D*>& out) const {
  if (!body_) return;
  // The list belongs to the whole body, which may carry other colliders too, so contacts without a
  // fixture of this one are skipped below.
  for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    if (!c->IsTouching() || !c->IsEnabled()) continue;
    bool mineA = reinterpret_cast<Collider2D*>(c->GetFixtureA()->GetUserData().pointer) == this;
    bool mineB = reinterpret_cast<Collider2D*>(c->GetFixtureB()->GetUserData().pointer) == this;
    if (!mineA && !mineB) continue;
    auto* other = reinterpret_cast<Collider2D*>((mineA ? c->GetFixtureB() : c->GetFixtureA())->GetUserData().pointer);
    if (!other || !other->PassesFilter(filter)) continue;
    // The filter check above covers only the other collider; being a trigger itself needs the same
    // leave.
    if (s_.isTrigger && !(filter.useTriggers || Physics2D::queriesHitTriggers)) continue;
    // Two colliders with several fixtures can share several contacts, yet the other one is listed
    // once.
    if (std::find(out.begin(), out.end(), other) == out.end()) out.push_back(other);
  }
}

int Collider2D::OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& out) const {
  return Physics2D::OverlapCollider(this, filter, out);
}

}  // namespace engine
