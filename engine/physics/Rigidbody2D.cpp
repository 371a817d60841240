#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Prefetch.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ValueCheck.h"

namespace engine {

namespace {
b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

struct BodyMass {
  float mass = 0.0f;
  b2Vec2 center{0.0f, 0.0f};
  float inertia = 0.0f;  // about the centre
};

float DensityOf(b2Fixture* f) {
  auto* owner = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
  return owner ? owner->massDensity() : 0.0f;
}

// A shape's inertia about its own centre: a polygon is moved onto its centre first, so
// the shift Box2D's formula makes is nearly zero.
double CentralInertia(const b2Shape& shape, float density, const b2MassData& md) {
  if (shape.GetType() == b2Shape::e_circle) return 0.5 * md.mass * double(shape.m_radius) * shape.m_radius;
  if (shape.GetType() != b2Shape::e_polygon) return 0.0;
  b2PolygonShape centred = static_cast<const b2PolygonShape&>(shape);
  for (int32 i = 0; i < centred.m_count; ++i) centred.m_vertices[i] -= md.center;
  centred.m_centroid -= md.center;
  b2MassData local;
  centred.ComputeMass(&local, density);
  return std::max(0.0, double(local.I) - double(local.mass) * b2Dot(local.center, local.center));
}

// The body's inertia about `center`, each shape's taken about its own centre and the
// parallel-axis terms summed in double.
float CarefulInertia(b2Body* body, b2Vec2 center) {
  double inertia = 0.0;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    float density = DensityOf(f);
    if (!(density > 0.0f)) continue;
    b2MassData md;
    f->GetShape()->ComputeMass(&md, density);
    double dx = double(md.center.x) - center.x, dy = double(md.center.y) - center.y;
    inertia += CentralInertia(*f->GetShape(), density, md) + md.mass * (dx * dx + dy * dy);
  }
  return static_cast<float>(inertia);
}

// Mass, centre and central inertia of the body's weighing shapes, summed in Box2D's own
// order and float arithmetic, so a body weighs exactly what Box2D's mass pass would
// make of it. Only where that pass's shift to the centre leaves nothing (where Box2D
// would assert) is the inertia summed with more care.
BodyMass ShapesMass(b2Body* body) {
  float mass = 0.0f, originI = 0.0f;
  b2Vec2 center(0.0f, 0.0f);
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    float density = DensityOf(f);
    if (!(density > 0.0f)) continue;
    b2MassData md;
    f->GetShape()->ComputeMass(&md, density);
    mass += md.mass;
    center += md.mass * md.center;
    originI += md.I;
  }
  if (!(mass > 0.0f) || !std::isfinite(mass)) return {};
  center *= 1.0f / mass;
  BodyMass total{mass, center, 0.0f};
  if (!(originI > 0.0f) || body->IsFixedRotation()) return total;
  float shift = mass * b2Dot(center, center);
  float central = originI - shift;
  total.inertia = central > 0.0f ? (central + shift) - shift : CarefulInertia(body, center);
  return total;
}

// Box2D takes mass * |centre|^2 off the inertia it is given, in float; what is left must
// stay positive, or it asserts. An inertia lost in that rounding becomes the smallest one
// that survives it; one that cannot be held at all turns the body's rotation off.
float InertiaAboutOrigin(float centralI, float mass, b2Vec2 center) {
  if (!(centralI > 0.0f) || !std::isfinite(centralI)) return 0.0f;
  float shift = mass * b2Dot(center, center);
  float I = centralI + shift;
  if (!(I - shift > 0.0f)) I = std::nextafter(shift, b2_maxFloat);
  return std::isfinite(I) && I - shift > 0.0f ? I : 0.0f;
}
}  // namespace

Rigidbody2D::Rigidbody2D() {
  receivesTransformChanges_ = true;
  ignoredTransformChanges_ = kPoseFromPhysics;  // the step's own write-back needs no pull
}
// A copy goes on from the original's switch state once its owner starts switching it.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other) : Component(other), s_(other.s_) {
  fast_ = other.fast_;
  fast_.on = false;
  fast_.listed = false;
}
Rigidbody2D& Rigidbody2D::operator=(const Rigidbody2D& other) {
  Component::operator=(other);
  s_ = other.s_;
  if (body_) {
    ApplySettings();
    RebuildColliders();
  }
  ListDetection();
  return *this;
}
Rigidbody2D::~Rigidbody2D() { StopSwitchingDetection(); }

float Rigidbody2D::BodyAngleOf(const Transform* t) { return t->rotation().zAngle(); }

bool Rigidbody2D::Finite(Vec2 v, const char* what) const { return ValueCheck::Finite(this, "Rigidbody2D", v, what); }
bool Rigidbody2D::Finite(float v, const char* what) const { return ValueCheck::Finite(this, "Rigidbody2D", v, what); }

// ---- life ----

void Rigidbody2D::OnEnable() {
  CreateBody();
  PhysicsWorld::Get().AddBody(this);
  registered_ = true;
  ListDetection();
  // Colliders below that stood alone (or on a body further up) move onto this body.
  for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>()) {
    if (!c->isActiveAndEnabled()) continue;
    Rigidbody2D* nearest = c->GetComponentInParent<Rigidbody2D>();
    if (nearest != this || c->attachedRigidbody() == this) continue;
    c->DetachFromBody();
    c->AttachToBody();
  }
}

void Rigidbody2D::OnDisable() {
  PhysicsWorld::Get().RemoveBody(this);
  registered_ = false;
  moveListed_ = false;
  std::vector<Collider2D*> colliders = attached_;
  for (Collider2D* c : colliders) c->DetachFromBody();
  DestroyBody();
  for (Collider2D* c : colliders) c->AttachToBody();
}

void Rigidbody2D::CreateBody() {
  PhysicsWorld& w = PhysicsWorld::Get();
  if (body_ || w.locked()) return;
  b2BodyDef def;
  Vec2 p = transform()->position();
  float angle = BodyAngleOf(transform()) * Mathf::Deg2Rad;
  // Box2D asserts on a body made at a pose that is not finite.
  if (Finite(p, "position") && Finite(angle, "rotation")) {
    def.position = ToB2(p);
    def.angle = angle;
  }
  def.type = ToB2(s_.bodyType);
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = w.CreateBody(def);
  pose_ = transform();
  lastPosition_ = FromB2(def.position);
  lastAngle_ = def.angle;
  ApplySettings();
}

void Rigidbody2D::DestroyBody() {
  if (!body_) return;
  PhysicsWorld::Get().world().DestroyBody(body_);  // joints on it say goodbye first
  body_ = nullptr;
  attached_.clear();
  move_ = {};
}

void Rigidbody2D::ApplySettings() {
  body_->SetType(ToB2(s_.bodyType));
  body_->SetEnabled(s_.simulated);
  body_->SetGravityScale(s_.gravityScale);
  body_->SetLinearDamping(s_.drag);
  body_->SetAngularDamping(s_.angularDrag);
  body_->SetFixedRotation(s_.freezeRotation);
  body_->SetBullet(s_.detection == CollisionDetectionMode2D::Continuous);
  ApplyMass();
}

void Rigidbody2D::RebuildColliders() {
  std::vector<Collider2D*> colliders = attached_;
  for (Collider2D* c : colliders) c->Refresh();
}

void Rigidbody2D::Attach(Collider2D* c) {
  if (std::find(attached_.begin(), attached_.end(), c) == attached_.end()) attached_.push_back(c);
}

void Rigidbody2D::Detach(Collider2D* c) { std::erase(attached_, c); }

// Box2D's fixtures carry no density: Box2D's own mass pass, run on every fixture and type
// change, shifts the inertia to the centre of mass in float and asserts when a small
// shape far from the body's origin leaves only rounding noise. The mass is summed here
// instead (see ShapesMass). A set mass keeps the shapes'
// centre and scales their inertia to it, so a heavier body of the same shape turns as
// sluggishly.
void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody || PhysicsWorld::Get().locked()) return;
  BodyMass shapes = ShapesMass(body_);
  float derived = shapes.mass;
  float mass = s_.useAutoMass ? derived : s_.mass;
  if (!(mass > 0.0f) || !std::isfinite(mass)) mass = s_.mass > 0.0f ? s_.mass : 1.0f;
  float centralI = s_.inertia > 0.0f ? s_.inertia
                                     : (derived > 0.0f && shapes.inertia > 0.0f ? shapes.inertia * mass / derived : 0.0f);
  b2MassData md;
  md.mass = mass;
  md.center = shapes.center;
  md.I = InertiaAboutOrigin(centralI, mass, md.center);
  body_->SetMassData(&md);
}

// ---- settings ----

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (s_.bodyType == type) return;
  s_.bodyType = type;
  if (body_ && !PhysicsWorld::Get().locked()) {
    body_->SetType(ToB2(type));
    ApplyMass();
  }
}

void Rigidbody2D::SetSimulated(bool value) {
  s_.simulated = value;
  if (body_ && !PhysicsWorld::Get().locked()) body_->SetEnabled(value);
}

float Rigidbody2D::mass() const {
  if (s_.useAutoMass && body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
  return s_.mass;
}

void Rigidbody2D::SetMass(float mass) {
  if (!Finite(mass, "mass")) return;
  if (!(mass > 0.0f)) {
    Log::Warning("Rigidbody2D on \"" + (gameObject() ? gameObject()->name : std::string()) +
                 "\": mass must be greater than 0; value ignored");
    return;
  }
  s_.mass = mass;
  ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool value) {
  s_.useAutoMass = value;
  RebuildColliders();  // densities of the fixtures depend on it
  ApplyMass();
}

float Rigidbody2D::inertia() const { return body_ ? body_->GetInertia() - body_->GetMass() * b2Dot(body_->GetLocalCenter(), body_->GetLocalCenter()) : s_.inertia; }

void Rigidbody2D::SetInertia(float inertia) {
  if (!ValueCheck::NonNegative(this, "Rigidbody2D", inertia, "inertia")) return;
  s_.inertia = inertia;
  ApplyMass();
}

Vec2 Rigidbody2D::centerOfMass() const { return body_ ? FromB2(body_->GetLocalCenter()) : Vec2{}; }
Vec2 Rigidbody2D::worldCenterOfMass() const {
  return body_ ? FromB2(body_->GetWorldCenter()) : Vec2(transform()->position());
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!Finite(scale, "gravityScale")) return;
  s_.gravityScale = scale;
  if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
  if (!Finite(drag, "drag")) return;
  s_.drag = std::max(0.0f, drag);  // Box2D asserts on negative damping
  if (body_) body_->SetLinearDamping(s_.drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (!Finite(drag, "angularDrag")) return;
  s_.angularDrag = std::max(0.0f, drag);
  if (body_) body_->SetAngularDamping(s_.angularDrag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  s_.freezeRotation = freeze;
  if (body_ && !PhysicsWorld::Get().locked()) {
    body_->SetFixedRotation(freeze);
    ApplyMass();
  }
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  s_.detection = mode;
  if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
  ListDetection();
}

void Rigidbody2D::SwitchContinuousWhileFast(float speed, float returnDelay) {
  fast_.speedSq = speed * speed;
  fast_.returnDelay = returnDelay;
  if (!fast_.on) {
    fast_.on = true;
    if (fast_.continuous) PhysicsWorld::Get().NoteSwitchedToContinuous(this);
  }
  ListSpedUp();  // the next check looks at it, whatever moved it before
}

void Rigidbody2D::StopSwitchingDetection() {
  if (!fast_.on && !fast_.listed) return;
  fast_.on = false;
  fast_.listed = false;
  PhysicsWorld::Get().ForgetSpeedSwitch(this);
}

void Rigidbody2D::ListSpedUp() {
  if (!watchesForSpeed()) return;
  fast_.listed = true;
  PhysicsWorld::Get().NoteMaybeFast(this);
}

void Rigidbody2D::ListIfFast() {
  if (velocity().sqrMagnitude() >= fast_.speedSq) ListSpedUp();
}

void Rigidbody2D::CheckSpeed(float now) {
  if (velocity().sqrMagnitude() >= fast_.speedSq) {
    fast_.lastFastTime = now;
    if (fast_.continuous) return;
    fast_.continuous = true;
    SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  } else if (fast_.continuous && now - fast_.lastFastTime >= fast_.returnDelay) {
    fast_.continuous = false;
    SetCollisionDetectionMode(CollisionDetectionMode2D::Discrete);
  }
}

void Rigidbody2D::ListMove() {
  if (moveListed_ || !registered_) return;
  moveListed_ = true;
  PhysicsWorld::Get().NoteMove(this);
}

void Rigidbody2D::ListDetection() {
  if (registered_) PhysicsWorld::Get().NoteDetection(this, s_.detection == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  s_.material = std::move(material);
  RebuildColliders();
}

// ---- motion ----

Vec2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : Vec2{}; }
void Rigidbody2D::SetVelocity(Vec2 v) {
  if (!body_ || !Finite(v, "velocity")) return;
  body_->SetLinearVelocity(ToB2(v));
  ListSpedUp();
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : 0.0f; }
void Rigidbody2D::SetAngularVelocity(float w) {
  if (body_ && Finite(w, "angularVelocity")) body_->SetAngularVelocity(w * Mathf::Deg2Rad);
}

Vec2 Rigidbody2D::position() const { return body_ ? FromB2(body_->GetPosition()) : Vec2(transform()->position()); }
float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * Mathf::Rad2Deg : BodyAngleOf(transform()); }

void Rigidbody2D::SetPosition(Vec2 p) {
  if (!body_ || !Finite(p, "position") || PhysicsWorld::Get().locked()) return;
  body_->SetTransform(ToB2(p), body_->GetAngle());
  body_->SetAwake(true);
  if (body_->GetType() == b2_staticBody) PhysicsWorld::Get().NoteStaticMoved();
  PushTransform();
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!body_ || !Finite(degrees, "rotation") || PhysicsWorld::Get().locked()) return;
  body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
  body_->SetAwake(true);
  if (body_->GetType() == b2_staticBody) PhysicsWorld::Get().NoteStaticMoved();
  PushTransform();
}

void Rigidbody2D::MovePosition(Vec2 p) {
  if (!body_ || !Finite(p, "MovePosition target")) return;
  move_.position = true;
  move_.targetPosition = p;
  ListMove();
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!body_ || !Finite(degrees, "MoveRotation target")) return;
  move_.rotation = true;
  move_.targetAngle = degrees * Mathf::Deg2Rad;
  ListMove();
}

// A pending move becomes the velocity that lands on the target in one step; for a
// dynamic body it is corrected for the gravity and damping the step will apply.
void Rigidbody2D::BeforeStep(float dt) {
  moveListed_ = false;  // the world has taken the body off its list
  if (!body_ || !(move_.position || move_.rotation) || dt <= 0.0f || body_->GetType() == b2_staticBody) return;
  move_.active = true;
  move_.savedVelocity = FromB2(body_->GetLinearVelocity());
  move_.savedAngular = body_->GetAngularVelocity();
  bool dynamic = body_->GetType() == b2_dynamicBody;
  if (move_.position) {
    b2Vec2 v = (1.0f / dt) * (ToB2(move_.targetPosition) - body_->GetPosition());
    if (dynamic) {
      v *= 1.0f + dt * body_->GetLinearDamping();
      v -= dt * body_->GetGravityScale() * body_->GetWorld()->GetGravity();
    }
    body_->SetLinearVelocity(v);
  }
  if (move_.rotation) {
    float w = (move_.targetAngle - body_->GetAngle()) / dt;
    if (dynamic) w *= 1.0f + dt * body_->GetAngularDamping();
    body_->SetAngularVelocity(w);
  }
  body_->SetAwake(true);
}

// A static body never sleeps: one that had slept and comes back to moving is awake.
bool Rigidbody2D::FellAsleep() {
  bool sleeps = body_->GetType() != b2_staticBody && !body_->IsAwake();
  bool fell = sleeps && !slept_;
  slept_ = sleeps;
  return fell;
}

void Rigidbody2D::AfterStep() {
  if (!move_.active || !body_) return;
  if (move_.position) {
    body_->SetLinearVelocity(ToB2(move_.savedVelocity));
    ListSpedUp();  // given back as it was before the move, whatever the step's bound
  }
  if (move_.rotation) body_->SetAngularVelocity(move_.savedAngular);
  move_ = {};
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!body_ || !Finite(force, "force")) return;
  if (mode != ForceMode2D::Impulse) {
    body_->ApplyForceToCenter(ToB2(force), true);
    return;
  }
  body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  ListSpedUp();
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 position, ForceMode2D mode) {
  if (!body_ || !Finite(force, "force") || !Finite(position, "position")) return;
  if (mode != ForceMode2D::Impulse) {
    body_->ApplyForce(ToB2(force), ToB2(position), true);
    return;
  }
  body_->ApplyLinearImpulse(ToB2(force), ToB2(position), true);
  ListSpedUp();
}

void Rigidbody2D::AddRelativeForce(Vec2 force, ForceMode2D mode) {
  if (!body_ || !Finite(force, "force")) return;
  AddForce(FromB2(body_->GetWorldVector(ToB2(force))), mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_ || !Finite(torque, "torque")) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque, true);
  else body_->ApplyTorque(torque, true);
}

Vec2 Rigidbody2D::GetPointVelocity(Vec2 p) const {
  return body_ ? FromB2(body_->GetLinearVelocityFromWorldPoint(ToB2(p))) : Vec2{};
}
Vec2 Rigidbody2D::GetRelativePointVelocity(Vec2 p) const {
  return body_ ? FromB2(body_->GetLinearVelocityFromLocalPoint(ToB2(p))) : Vec2{};
}
Vec2 Rigidbody2D::GetPoint(Vec2 p) const { return body_ ? FromB2(body_->GetLocalPoint(ToB2(p))) : p; }
Vec2 Rigidbody2D::GetRelativePoint(Vec2 p) const { return body_ ? FromB2(body_->GetWorldPoint(ToB2(p))) : p; }

bool Rigidbody2D::IsSleeping() const { return !body_ || !body_->IsAwake(); }
void Rigidbody2D::Sleep() {
  if (!body_) return;
  body_->SetAwake(false);
  PhysicsWorld::Get().NoteFellAsleep(this);
}
void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

// ---- contacts ----

int Rigidbody2D::GetContacts(const ContactFilter2D& filter, std::vector<ContactPoint2D>& out) const {
  out.clear();
  for (Collider2D* c : attached_) c->AppendContacts(filter, out);
  return static_cast<int>(out.size());
}

int Rigidbody2D::GetContacts(std::vector<ContactPoint2D>& out) const { return GetContacts(ContactFilter2D{}, out); }

int Rigidbody2D::GetContacts(const ContactFilter2D& filter, std::vector<Collider2D*>& out) const {
  out.clear();
  for (Collider2D* c : attached_) c->AppendContacts(filter, out);
  return static_cast<int>(out.size());
}

bool Rigidbody2D::IsTouching(const Collider2D* other) const {
  for (Collider2D* c : attached_)
    if (c->IsTouching(other)) return true;
  return false;
}

Vec2 Rigidbody2D::ClosestPoint(Vec2 point) const {
  Vec2 best = point;
  float bestDist = Mathf::Infinity;
  for (Collider2D* c : attached_) {
    if (c->shapeCount() == 0) continue;
    Vec2 p = c->ClosestPoint(point);
    float d = (p - point).sqrMagnitude();
    if (d < bestDist) {
      bestDist = d;
      best = p;
    }
  }
  return best;
}

// ---- transform sync ----

void Rigidbody2D::PullTransform() {
  if (!body_ || PhysicsWorld::Get().locked()) return;
  Vec3 p = transform()->position();
  // Keep the body's turn count: the transform only knows the angle modulo 360.
  float current = body_->GetAngle() * Mathf::Rad2Deg;
  float angle = current + Mathf::DeltaAngle(current, BodyAngleOf(transform()));
  if (!Finite(Vec2(p), "position") || !Finite(angle, "rotation")) return;
  body_->SetTransform({p.x, p.y}, angle * Mathf::Deg2Rad);
  if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
  else PhysicsWorld::Get().NoteStaticMoved();
  lastPosition_ = {p.x, p.y};
  lastAngle_ = body_->GetAngle();
}

namespace {
// Box2D's body holds its pose (transform and sweep) in its first 64 bytes and its linear
// velocity in the 8 after them.
constexpr size_t kPoseBytes = 64;
constexpr size_t kPoseAndVelocityBytes = 72;
}  // namespace

void Rigidbody2D::PrefetchSelf() const {
  const auto* first = reinterpret_cast<const char*>(&body_);
  PrefetchSpan(first, static_cast<size_t>(reinterpret_cast<const char*>(&move_ + 1) - first));
}

void Rigidbody2D::PrefetchPose(float speedBoundSq) const {
  if (body_) PrefetchSpan(body_, watchesForSpeed(speedBoundSq) ? kPoseAndVelocityBytes : kPoseBytes);
  if (pose_) pose_->PrefetchPose();
}

void Rigidbody2D::PushTransform() {
  const b2Transform& xf = body_->GetTransform();
  float angle = body_->GetAngle();
  if (xf.p.x == lastPosition_.x && xf.p.y == lastPosition_.y && angle == lastAngle_) return;
  lastPosition_ = FromB2(xf.p);
  lastAngle_ = angle;
  // Listeners that ignore the step's write-back are skipped without being called.
  uint32_t source = PhysicsWorld::Get().writingTransforms() ? uint32_t{kPoseFromPhysics} : 0u;
  Transform* t = pose_;
  if (!t->parent()) {
    // The common case, kept cheap: a root turned about z only.
    Quaternion q = t->localRotation();
    if (q.x == 0.0f && q.y == 0.0f) {
      // The half-angle from Box2D's cosine and sine, without another sincos; q and -q
      // are the same turn, so the sign of the half-angle does not matter.
      float c = std::sqrt(std::max(0.0f, 0.5f * (1.0f + xf.q.c)));
      Quaternion turn = c > 1e-4f ? Quaternion{0.0f, 0.0f, xf.q.s / (2.0f * c), c} : Quaternion{0.0f, 0.0f, 1.0f, 0.0f};
      t->SetLocalPositionAndRotation({xf.p.x, xf.p.y, t->localPosition().z}, turn, source);
      return;
    }
  }
  Vec3 old = t->position();
  Quaternion q = t->rotation();
  float deg = angle * Mathf::Rad2Deg;
  Quaternion turned = q.x == 0.0f && q.y == 0.0f ? Quaternion::Euler(0, 0, deg)
                                                 : Quaternion::Euler(q.eulerAngles().x, q.eulerAngles().y, deg);
  t->SetPositionAndRotation({xf.p.x, xf.p.y, old.z}, turned, source);
}

void Rigidbody2D::OnTransformChanged(uint32_t changes) {
  PhysicsWorld& w = PhysicsWorld::Get();
  if (!body_ || w.writingTransforms()) return;
  if (changes & (kPositionChanged | kRotationChanged | kParentChanged)) PullTransform();
}

}  // namespace engine
