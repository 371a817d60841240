#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/base/Prefetch.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "engine/physics/Box2DFields.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/ProxyBoxes.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Behaviours that hear the events of collider c: those on its object and, when it sits on
// a child of its body's object, those on the body's object too. With `only` set, just those
// whose type overrides that callback: for the others it does nothing.
void ReceiversOf(Collider2D* c, uint32_t only, std::vector<Ref<Behaviour>>& out) {
  if (!c || !c->gameObject() || !c->gameObject()->activeInHierarchy()) return;
  c->listeners().AppendListeners(c->gameObject(), only, out);
  if (Rigidbody2D* rb = c->attachedRigidbody(); rb && rb->gameObject() != c->gameObject())
    rb->listeners().AppendListeners(rb->gameObject(), only, out);
}

// Lends out a spare list and takes it back, so a delivery inside a delivery gets its own.
template <typename T>
std::vector<T> Borrow(std::vector<T>& spare) {
  std::vector<T> list = std::move(spare);
  list.clear();
  return list;
}
template <typename T>
void GiveBack(std::vector<T>& spare, std::vector<T>& list) {
  list.clear();
  spare = std::move(list);
}

// Visits each item of a list that may grow while it is walked. A crowd's bodies and joints
// lie all over memory: each item is fetched two strides ahead of its turn, and what it
// points to (through `fetch`) one stride ahead, instead of waited for.
template <typename T, typename Fetch, typename Visit>
void VisitFetchingAhead(const std::vector<T*>& list, Fetch&& fetch, Visit&& visit) {
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i + 2 * kAhead < list.size()) Prefetch(list[i + 2 * kAhead], 128);
    if (i + kAhead < list.size()) fetch(list[i + kAhead]);
    visit(list[i]);
  }
}

template <typename Fn>
void Guarded(Behaviour* b, const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception(e, std::string(what) + " on \"" + (b->gameObject() ? b->gameObject()->name : std::string()) + "\"");
  }
}

Vec2 VelocityAt(const b2Body* body, b2Vec2 point) { return FromB2(body->GetLinearVelocityFromWorldPoint(point)); }
Vec2 VelocityOf(const Collider2D* c) { return c && c->body() ? FromB2(c->body()->GetLinearVelocity()) : Vec2{}; }
}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
  static PhysicsWorld* w = [] {
    auto* world = new PhysicsWorld;  // lives until exit: components may be destroyed late
    Runtime::Get().onPhysicsStep.Add([world] { world->Step(Time::fixedDeltaTime()); });
    Runtime::Get().onAfterUpdate.Add([world] { world->SwitchDetection(); });
    return world;
  }();
  return *w;
}

PhysicsWorld::PhysicsWorld() {
  MakeWorld();
  std::fill(std::begin(layerMasks_), std::end(layerMasks_), 0xffffffffu);
}

void PhysicsWorld::MakeWorld() {
  world_.reset();  // the old world's ground goes with it: no joint is left on it
  world_ = std::make_unique<b2World>(ToB2(Physics2D::gravity));
  world_->SetContactFilter(this);
  world_->SetContactListener(this);
  world_->SetDestructionListener(this);
  b2BodyDef def;
  ground_ = world_->CreateBody(&def);
  used_ = false;
  stepsSinceCompactCheck_ = 0;
  grouped_ = false;
  notes_.clear();
}

b2Body* PhysicsWorld::CreateBody(const b2BodyDef& def) {
  RenewIfEmptied();
  used_ = true;
  return world_->CreateBody(&def);
}

// Box2D keeps the memory of all a world has held: its allocators' free lists and the
// broadphase tree's nodes. A scene built into a world emptied by another gets its bodies,
// proxies and contacts scattered over that memory, and its steps pay for it in cache
// misses (a crowd's step costs some 8% more than in a fresh world). Only the ground is
// left in an emptied world, with no joint on it.
void PhysicsWorld::RenewIfEmptied() {
  if (!used_ || world_->IsLocked() || world_->GetBodyCount() != 1 || world_->GetJointCount() != 0) return;
  MakeWorld();
}

// ---- registry ----

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
  if (std::find(bodies_.begin(), bodies_.end(), rb) == bodies_.end()) bodies_.push_back(rb);
}
void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
  std::erase(bodies_, rb);
  std::erase(moving_, rb);
  std::erase(fellAsleep_, rb);
  std::erase(continuous_, rb);
}
void PhysicsWorld::AddCollider(Collider2D* c) {
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
  collidersDirty_ = true;
}
void PhysicsWorld::RemoveCollider(Collider2D* c) { std::erase(colliders_, c); }
void PhysicsWorld::AddJoint(Joint2D* j) {
  if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
  if (j->breakable()) breakableStale_ = true;
}
void PhysicsWorld::RemoveJoint(Joint2D* j) {
  std::erase(joints_, j);
  std::erase(breakable_, j);
}

void PhysicsWorld::NoteMove(Rigidbody2D* rb) { moving_.push_back(rb); }

// Put to sleep twice between two steps, it is listed once.
void PhysicsWorld::NoteFellAsleep(Rigidbody2D* rb) {
  if (grouped_ && std::find(fellAsleep_.begin(), fellAsleep_.end(), rb) == fellAsleep_.end()) fellAsleep_.push_back(rb);
}

void PhysicsWorld::NoteStaticMoved() {
  if (!grouped_ || world_->IsLocked()) return;
  ContactGrouping::Ungroup(*world_);
  grouped_ = false;
}

void PhysicsWorld::NoteDetection(Rigidbody2D* rb, bool continuous) {
  auto it = std::find(continuous_.begin(), continuous_.end(), rb);
  if (continuous && it == continuous_.end()) continuous_.push_back(rb);
  else if (!continuous && it != continuous_.end()) continuous_.erase(it);
}

void PhysicsWorld::ForgetSpeedSwitch(Rigidbody2D* rb) {
  std::erase(maybeFast_, rb);
  std::erase(switchedFast_, rb);
}

// Once a frame, after its steps and its updates. A body slower than its speed was not listed
// by the write-back nor sped up by hand since, so it stays discrete as it is; only the
// switched ones can go back. The order of the switches changes nothing: each is its own.
void PhysicsWorld::SwitchDetection() {
  if (maybeFast_.empty() && switchedFast_.empty()) return;
  float now = Time::time();
  size_t kept = 0;
  for (Rigidbody2D* rb : switchedFast_) {
    rb->CheckSpeed(now);
    if (rb->switchedToContinuous()) switchedFast_[kept++] = rb;
  }
  switchedFast_.resize(kept);
  for (Rigidbody2D* rb : maybeFast_) {
    rb->Unlist();
    rb->CheckSpeed(now);
    if (rb->switchedToContinuous()) switchedFast_.push_back(rb);
  }
  maybeFast_.clear();
}

// ---- stepping ----

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0.0f) || world_->IsLocked()) return;
  BeforeStep(dt);
  deferring_ = grouped_;
  stepping_ = true;
  world_->Step(dt, std::max(1, Physics2D::velocityIterations), std::max(1, Physics2D::positionIterations));
  stepping_ = false;
  TakeNotes();
  AfterStep(dt);
  Dispatch();
}

void PhysicsWorld::BeforeStep(float dt) {
  if (Physics2D::gravity.IsFinite()) world_->SetGravity(ToB2(Physics2D::gravity));
  CreatePendingJoints();
  RefreshColliders();
  StartMoves(dt);
  world_->SetContinuousPhysics(AnyContinuousBody());
  // A continuous step's sweeps break ties between contacts in the order of the world's
  // list, and report begins and ends as they go: such a step runs over the list as made.
  if (grouped_ && (world_->GetContinuousPhysics() || !groupContacts)) {
    ContactGrouping::Ungroup(*world_);
    grouped_ = false;
  }
  if (grouped_) GatherSleepers();
  fellAsleep_.clear();
}

void PhysicsWorld::GatherSleepers() {
  fellAsleepBodies_.clear();
  for (Rigidbody2D* rb : fellAsleep_)
    if (rb->body()) fellAsleepBodies_.push_back(rb->body());
  ContactGrouping::GatherSleepers(*world_, fellAsleepBodies_, sleepers_);
}

// A joint stays pending while a body it needs is missing: it is tried again every step.
void PhysicsWorld::CreatePendingJoints() {
  if (!jointsPending_) return;
  jointsPending_ = false;
  for (size_t i = 0; i < joints_.size(); ++i) {
    if (!joints_[i]->pending()) continue;
    joints_[i]->TryCreate();
    if (joints_[i]->pending()) jointsPending_ = true;
  }
}

// Copied settings and layer changes are picked up here; a crowd changes neither in most
// steps, and the walk would read every collider and its object.
void PhysicsWorld::RefreshColliders() {
  uint64_t layerChanges = GameObject::layerChanges();
  if (!collidersDirty_ && layerChanges == layerChangesSeen_) return;
  collidersDirty_ = false;
  layerChangesSeen_ = layerChanges;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider2D* c = colliders_[i];
    c->RebuildIfStale();
    if (c->LayerChanged()) c->Refilter();
  }
}

// Each body's move is its own: the order of the list does not change any of them. A move
// a body could not start (a static one) stays waiting, as it did before.
void PhysicsWorld::StartMoves(float dt) {
  if (moving_.empty()) return;
  starting_.swap(moving_);
  for (Rigidbody2D* rb : starting_) rb->BeforeStep(dt);
  for (Rigidbody2D* rb : starting_) rb->KeepWaitingMove();
  starting_.clear();
}

// Box2D sweeps every awake dynamic body against static ones while continuous physics is
// on, which costs a settled pile more than its whole solve. Only bodies in continuous
// detection ask for the sweep, so the world turns it on while one of them is awake (and
// then sweeps the others too, as Box2D always does).
bool PhysicsWorld::AnyContinuousBody() const {
  for (const Rigidbody2D* rb : continuous_)
    if (const b2Body* body = rb->body(); body && body->IsBullet() && body->IsAwake() && body->IsEnabled()) return true;
  return false;
}

void PhysicsWorld::AfterStep(float dt) {
  BoundSpeed(dt);
  WriteTransforms();
  CollectEnters();
  CheckJointBreaks(dt);
  KeepContactsCompact();
}

// Box2D scales down the velocity of a body that would travel farther than its maximum
// translation in one step, after the velocity solve, so a body leaves the step no faster
// than that over the step's length (a hair more, for the float rounding of the scaling).
// A step with continuous sweeps solves its impacts in shorter sub-steps, bounded less.
void PhysicsWorld::BoundSpeed(float dt) {
  constexpr float kRounding = 1.01f;
  float maxSpeed = b2_maxTranslation / dt;
  speedBoundSq_ = world_->GetContinuousPhysics() ? std::numeric_limits<float>::infinity()
                                                 : maxSpeed * maxSpeed * kRounding;
}

// After a mass spawn, a load, or a pile that fell and broke, the contacts lie all over
// memory and every step waits on them. Every so many steps they are made again side by
// side and proxy by proxy (see ContactGrouping), or, while continuous steps need the list
// as made, in that order once it has scattered. A compaction keeps every contact as it was
// (see ContactCompactor), and comes after the step's enters have taken their points, which
// are found through the contacts. At the same checks, broadphase boxes fattened by motion
// long past are tightened (see ProxyBoxes).
void PhysicsWorld::KeepContactsCompact() {
  constexpr int kCheckEverySteps = 120;
  constexpr int kFewContacts = 256;
  constexpr float kScattered = 0.3f;
  if (++stepsSinceCompactCheck_ < kCheckEverySteps) return;
  stepsSinceCompactCheck_ = 0;
  if (world_->GetContactCount() < kFewContacts) return;
  ProxyBoxes::Tighten(*world_);
  // Grouped again at each check, so that the contacts made since join their proxies' runs.
  if (groupContacts && !world_->GetContinuousPhysics())
    grouped_ = compactor_.Compact(*world_, ContactCompactor::Order::ByProxy) || grouped_;
  else if (ContactCompactor::Scatter(*world_) > kScattered && compactor_.Compact(*world_)) grouped_ = false;
}

// The walk over every body after a step also notes the bodies that fell asleep in it, while
// their poses are at hand: the next step's set-up then looks at only those (see
// ContactGrouping::GatherSleepers) instead of every body again.
void PhysicsWorld::WriteTransforms() {
  writingTransforms_ = true;
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < bodies_.size(); ++i) {
    if (i + 2 * kAhead < bodies_.size()) bodies_[i + 2 * kAhead]->PrefetchSelf();
    if (i + kAhead < bodies_.size()) bodies_[i + kAhead]->PrefetchPose(speedBoundSq_);
    Rigidbody2D* rb = bodies_[i];
    if (!rb->body()) continue;
    if (rb->FellAsleep() && grouped_) fellAsleep_.push_back(rb);
    if (rb->body()->GetType() == b2_staticBody) continue;
    rb->AfterStep();
    if (rb->watchesForSpeed(speedBoundSq_)) rb->ListIfFast();
    rb->PushTransform();
  }
  writingTransforms_ = false;
}

// Enter events get their points now, while the contacts of this step still exist, with
// the impulses of the first solve that saw them.
void PhysicsWorld::CollectEnters() {
  auto wantsPoints = [](const Event& e) { return e.kind == Kind::Enter && !e.trigger && e.points.empty() && e.a && e.b; };
  ContactsByPair found;
  for (const Event& e : queued_)
    if (wantsPoints(e)) found.try_emplace(KeyOf(e.a.get(), e.b.get()));
  FindTouching(found);
  for (Event& e : queued_)
    if (wantsPoints(e)) GatherFound(found, e.a.get(), e.b.get(), e.points);
  firstImpulses_.clear();
}

void PhysicsWorld::CheckJointBreaks(float dt) {
  if (breakableStale_) {
    breakableStale_ = false;
    breakable_.clear();
    for (Joint2D* j : joints_)
      if (j->breakable()) breakable_.push_back(j);
  }
  float invDt = 1.0f / dt;
  VisitFetchingAhead(breakable_, [](const Joint2D* j) { j->PrefetchForCheck(); }, [&](Joint2D* j) {
    if (j->CheckBreak(invDt)) brokenJoints_.emplace_back(j);
  });
}

void PhysicsWorld::QueueJointBreak(Joint2D* j) { brokenJoints_.emplace_back(j); }

// ---- filter ----

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b) return true;
  if (!LayersCollide(a->cachedLayer(), b->cachedLayer())) return false;
  return a->ignores().partners.empty() || !IsIgnored(a, b);
}

PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider2D* a, const Collider2D* b) {
  InstanceId x = a->GetInstanceID(), y = b->GetInstanceID();
  return x < y ? PairKey{x, y} : PairKey{y, x};
}

void PhysicsWorld::SetLayerMask(int layer, uint32_t mask) {
  layerMasks_[layer] = mask;
  // Keep the matrix symmetric: a pair collides only when both sides agree.
  for (int other = 0; other < 32; ++other) {
    bool on = (mask >> other) & 1u;
    if (on) layerMasks_[other] |= 1u << layer;
    else layerMasks_[other] &= ~(1u << layer);
  }
  RefilterAll();
}

void PhysicsWorld::SetIgnored(Collider2D* a, Collider2D* b, bool ignore) {
  if (!a || !b || a == b) return;
  if (ignore == IsIgnored(a, b)) return;
  for (auto [one, other] : {std::pair{a, b}, std::pair{b, a}}) {
    Collider2D::Ignores& ignores = one->ignores();
    if (!ignore) {
      std::erase(ignores.partners, other->GetInstanceID());
      continue;
    }
    ignores.partners.push_back(other->GetInstanceID());
    if (!ignores.listed) {
      ignores.listed = true;
      ListIgnoring(one);
    }
  }
  if (!world_->IsLocked()) RefilterPair(a, b);
}

// Of the contacts of a and b, only those between the two can change with their pair's
// ignore: just those are flagged for the filter, where a refilter of both colliders would
// flag all of theirs (an object that ignores a crowd walks its long list once per member).
// Their proxies are touched as that refilter does, so that the broadphase looks for the
// same new pairs in the same order. A collider whose layer moved needs its whole refilter.
void PhysicsWorld::RefilterPair(Collider2D* a, Collider2D* b) {
  if (a->LayerChanged() || b->LayerChanged() || a->fixtures().empty() || b->fixtures().empty()) {
    a->Refilter();
    b->Refilter();
    return;
  }
  for (b2ContactEdge* edge = a->fixtures().front()->GetBody()->GetContactList(); edge; edge = edge->next) {
    b2Contact* c = edge->contact;
    Collider2D* x = ColliderOf(c->GetFixtureA());
    Collider2D* y = ColliderOf(c->GetFixtureB());
    if ((x == a && y == b) || (x == b && y == a)) c->*ContactFields::kFlags |= ContactFields::kFilter;
  }
  b2BroadPhase& broadPhase = ContactManagerOf(*world_).m_broadPhase;
  for (const Collider2D* c : {a, b})
    for (b2Fixture* f : c->fixtures())
      for (int32 i = 0; i < f->*FixtureFields::kProxyCount; ++i) broadPhase.TouchProxy((f->*FixtureFields::kProxies)[i].proxyId);
}

bool PhysicsWorld::IsIgnored(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b) return false;
  if (a->ignores().partners.size() > b->ignores().partners.size()) std::swap(a, b);
  const std::vector<InstanceId>& partners = a->ignores().partners;
  return std::find(partners.begin(), partners.end(), b->GetInstanceID()) != partners.end();
}

void PhysicsWorld::ForgetCollider(Collider2D* c) {
  InstanceId id = c->GetInstanceID();
  for (InstanceId partner : c->ignores().partners)
    if (auto* other = dynamic_cast<Collider2D*>(Object::FromId(partner))) std::erase(other->ignores().partners, id);
  c->ignores().partners.clear();
}

// Destroyed colliders stay listed until the list has doubled since it was last swept: a
// long session spawns and removes many bodies that ignore each other.
void PhysicsWorld::ListIgnoring(const Collider2D* c) {
  ignoring_.push_back(c->GetInstanceID());
  if (ignoring_.size() <= 2 * ignoringSwept_ + 64) return;
  std::erase_if(ignoring_, [](InstanceId id) { return !Object::IsLiveId(id); });
  ignoringSwept_ = ignoring_.size();
}

void PhysicsWorld::ResetSettings() {
  std::fill(std::begin(layerMasks_), std::end(layerMasks_), 0xffffffffu);
  for (InstanceId id : ignoring_) {
    if (auto* c = dynamic_cast<Collider2D*>(Object::FromId(id))) {
      c->ignores().partners.clear();
      c->ignores().listed = false;
    }
  }
  ignoring_.clear();
  ignoringSwept_ = 0;
  RefilterAll();
}

void PhysicsWorld::RefilterAll() {
  if (world_->IsLocked()) return;
  for (Collider2D* c : colliders_) c->Refilter();
}

// ---- contacts ----

PhysicsWorld::Event PhysicsWorld::MakeEvent(Kind kind, const Pair& p) {
  return MakeEvent(kind, p, VelocityOf(p.a), VelocityOf(p.b));
}

PhysicsWorld::Event PhysicsWorld::MakeEvent(Kind kind, const Pair& p, Vec2 va, Vec2 vb) {
  Collider2D* a = p.a;
  Collider2D* b = p.b;
  Event e{kind, p.trigger, a, b, nullptr, nullptr, {}, {}};
  if (a) e.rbA = a->attachedRigidbody();
  if (b) e.rbB = b->attachedRigidbody();
  e.relativeVelocity = vb - va;
  return e;
}

bool PhysicsWorld::NoteOf(b2Contact* contact, bool begin, ContactNote& note) {
  note.a = ColliderOf(contact->GetFixtureA());
  note.b = ColliderOf(contact->GetFixtureB());
  if (!note.a || !note.b) return false;
  note.contact = contact;
  note.begin = begin;
  note.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  note.age = ContactGrouping::Age(contact);
  note.va = VelocityOf(note.a);
  note.vb = VelocityOf(note.b);
  return true;
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  ContactNote note;
  if (!NoteOf(contact, true, note)) return;
  if (!deferring_) {
    Began(note);
    return;
  }
  note.reported = static_cast<uint32_t>(notes_.size());
  notes_.push_back(note);
  // Whether this contact starts its pair is known only once the notes are taken; the
  // solve reports its impulses now.
  if (!note.trigger && (HasReceivers(note.a) || HasReceivers(note.b))) firstImpulses_.try_emplace(contact);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
  ContactNote note;
  if (!NoteOf(contact, false, note)) return;
  if (!deferring_) {
    Ended(note);
    return;
  }
  note.reported = static_cast<uint32_t>(notes_.size());
  notes_.push_back(note);
}

// Newest first, as the list walks them when it is not grouped; those made since the last
// grouping lead it in that order already.
void PhysicsWorld::TakeNotes() {
  if (!deferring_) return;
  deferring_ = false;
  // Notes of one age keep the order Box2D reported them in; a plain sort on both keys does
  // what a stable sort does, without the buffer a stable sort takes each step.
  std::sort(notes_.begin(), notes_.end(), [](const ContactNote& x, const ContactNote& y) {
    return x.age != y.age ? x.age > y.age : x.reported < y.reported;
  });
  for (const ContactNote& n : notes_) {
    if (!n.begin) Ended(n);
    else if (!Began(n)) firstImpulses_.erase(n.contact);
  }
  notes_.clear();
}

bool PhysicsWorld::Began(const ContactNote& n) {
  Collider2D* ca = n.a;
  Collider2D* cb = n.b;
  PairKey key = KeyOf(ca, cb);
  auto [it, fresh] = pairIndex_.try_emplace(key, pairs_.size());
  if (fresh) pairs_.push_back(Pair{key});
  Pair& p = pairs_[it->second];
  if (p.count++ > 0) return false;
  bool aFirst = ca->GetInstanceID() < cb->GetInstanceID();
  p.a = aFirst ? ca : cb;
  p.b = aFirst ? cb : ca;
  p.trigger = n.trigger;
  p.enteredThisStep = true;
  if (!HasReceivers(ca) && !HasReceivers(cb)) return false;
  queued_.push_back(MakeEvent(Kind::Enter, p, aFirst ? n.va : n.vb, aFirst ? n.vb : n.va));
  if (p.trigger) return false;
  firstImpulses_.try_emplace(n.contact);
  return true;
}

void PhysicsWorld::Ended(const ContactNote& n) {
  Collider2D* ca = n.a;
  Collider2D* cb = n.b;
  auto it = pairIndex_.find(KeyOf(ca, cb));
  if (it == pairIndex_.end()) return;
  size_t index = it->second;
  if (--pairs_[index].count > 0) return;
  const Pair& p = pairs_[index];
  bool aFirst = p.a == ca;
  if (HasReceivers(ca) || HasReceivers(cb)) queued_.push_back(MakeEvent(Kind::Exit, p, aFirst ? n.va : n.vb, aFirst ? n.vb : n.va));
  pairIndex_.erase(it);
  // Swap-remove; pairs that began later keep their order but for the one moved.
  if (index + 1 != pairs_.size()) {
    pairs_[index] = std::move(pairs_.back());
    pairIndex_[pairs_[index].key] = index;
  }
  pairs_.pop_back();
  firstImpulses_.erase(n.contact);
}

void PhysicsWorld::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
  if (firstImpulses_.empty()) return;
  auto it = firstImpulses_.find(contact);
  if (it == firstImpulses_.end() || it->second.set) return;
  for (int32 i = 0; i < impulse->count && i < b2_maxManifoldPoints; ++i) {
    it->second.normal[i] = impulse->normalImpulses[i];
    it->second.tangent[i] = impulse->tangentImpulses[i];
  }
  it->second.set = true;
}

// One walk of a's contact list serves every collider asked for: a body touching many
// would otherwise walk its whole list once for each of them.
void PhysicsWorld::GatherContacts(Collider2D* a, const std::vector<Collider2D*>& others,
                                  std::vector<ContactPoint2D>& out) {
  if (!a || !a->body() || others.empty()) return;
  gathered_.clear();
  size_t seq = 0;
  for (b2ContactEdge* edge = a->body()->GetContactList(); edge; edge = edge->next, ++seq) {
    b2Contact* c = edge->contact;
    if (!c->IsTouching() || !c->IsEnabled()) continue;
    Collider2D* fa = ColliderOf(c->GetFixtureA());
    Collider2D* fb = ColliderOf(c->GetFixtureB());
    Collider2D* other = fa == a ? fb : fb == a ? fa : nullptr;
    if (!other) continue;
    auto it = std::find(others.begin(), others.end(), other);
    if (it != others.end()) gathered_.push_back({static_cast<size_t>(it - others.begin()), seq, c});
  }
  std::sort(gathered_.begin(), gathered_.end(),
            [](const Gathered& x, const Gathered& y) { return x.other != y.other ? x.other < y.other : x.seq < y.seq; });
  for (const Gathered& g : gathered_) AddPoints(g.contact, a, others[g.other], out);
}

void PhysicsWorld::AddPoints(b2Contact* c, Collider2D* a, Collider2D* b, std::vector<ContactPoint2D>& out) {
  if (!c->IsTouching() || !c->IsEnabled()) return;
  Collider2D* fa = ColliderOf(c->GetFixtureA());
  Collider2D* fb = ColliderOf(c->GetFixtureB());
  bool forward = fa == a && fb == b;
  if (!forward && !(fa == b && fb == a)) return;
  Rigidbody2D* rbA = a->attachedRigidbody();
  Rigidbody2D* rbB = b->attachedRigidbody();
  b2WorldManifold wm;
  c->GetWorldManifold(&wm);
  const b2Manifold* m = c->GetManifold();
  auto first = firstImpulses_.find(c);
  const Impulse* imp = first != firstImpulses_.end() && first->second.set ? &first->second : nullptr;
  Vec2 n = FromB2(wm.normal) * (forward ? 1.0f : -1.0f);
  for (int32 i = 0; i < m->pointCount; ++i) {
    ContactPoint2D p;
    p.point = FromB2(wm.points[i]);
    p.normal = n;
    p.separation = wm.separations[i];
    p.normalImpulse = imp ? imp->normal[i] : m->points[i].normalImpulse;
    p.tangentImpulse = imp ? imp->tangent[i] : m->points[i].tangentImpulse;
    p.relativeVelocity = VelocityAt(b->body(), wm.points[i]) - VelocityAt(a->body(), wm.points[i]);
    p.collider = b;
    p.otherCollider = a;
    p.rigidbody = rbB;
    p.otherRigidbody = rbA;
    out.push_back(p);
  }
}

// A pair's contacts are found on the contact list of one of its bodies, the moving one:
// the floor touches everything. A body touching thousands of others (a pile spawned at
// one point) would make those walks long, so past as many steps as the world has
// contacts, one walk of the world's list serves every pair at once instead. Both lists
// hold contacts newest first, so either way a pair's contacts come in the same order.
void PhysicsWorld::FindTouching(ContactsByPair& wanted) const {
  if (wanted.empty()) return;
  size_t budget = static_cast<size_t>(world_->GetContactCount());
  size_t walked = 0;
  for (auto& [key, found] : wanted) {
    auto index = pairIndex_.find(key);
    if (index == pairIndex_.end()) continue;  // no longer touching
    const Pair& p = pairs_[index->second];
    b2Body* body = p.a->body();
    if (!body || body->GetType() == b2_staticBody) body = p.b->body();
    if (!body) continue;
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
      if (++walked > budget) return FindTouchingInWorld(wanted);
      AddIfPair(edge->contact, key, found);
    }
  }
}

void PhysicsWorld::FindTouchingInWorld(ContactsByPair& wanted) const {
  for (auto& entry : wanted) entry.second.clear();
  for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
    Collider2D* fa = ColliderOf(c->GetFixtureA());
    Collider2D* fb = ColliderOf(c->GetFixtureB());
    if (!fa || !fb || !c->IsTouching() || !c->IsEnabled()) continue;
    auto it = wanted.find(KeyOf(fa, fb));
    if (it != wanted.end()) it->second.push_back(c);
  }
  if (!grouped_) return;
  for (auto& entry : wanted) std::stable_sort(entry.second.begin(), entry.second.end(), ContactGrouping::Newer);
}

void PhysicsWorld::AddIfPair(b2Contact* c, const PairKey& key, std::vector<b2Contact*>& found) {
  if (!c->IsTouching() || !c->IsEnabled()) return;
  Collider2D* fa = ColliderOf(c->GetFixtureA());
  Collider2D* fb = ColliderOf(c->GetFixtureB());
  if (fa && fb && KeyOf(fa, fb) == key) found.push_back(c);
}

void PhysicsWorld::GatherFound(const ContactsByPair& found, Collider2D* a, Collider2D* b,
                               std::vector<ContactPoint2D>& out) {
  out.clear();
  if (!a || !b || !a->body()) return;
  auto it = found.find(KeyOf(a, b));
  if (it == found.end()) return;
  // The world lists contacts newest first, as a body's own list does.
  for (b2Contact* c : it->second) AddPoints(c, a, b, out);
}

bool PhysicsWorld::HasReceivers(Collider2D* c) {
  if (!c) return false;
  if (c->listeners().Has(c->gameObject())) return true;
  Rigidbody2D* rb = c->attachedRigidbody();
  return rb && rb->gameObject() != c->gameObject() && rb->listeners().Has(rb->gameObject());
}

bool PhysicsWorld::HearsStay(Collider2D* c, bool trigger) {
  if (!c) return false;
  if (c->listeners().HearsStay(c->gameObject(), trigger)) return true;
  Rigidbody2D* rb = c->attachedRigidbody();
  return rb && rb->gameObject() != c->gameObject() && rb->listeners().HearsStay(rb->gameObject(), trigger);
}

// ---- destruction ----

void PhysicsWorld::SayGoodbye(b2Joint* joint) {
  if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->DestroyedByWorld();
}

void PhysicsWorld::SayGoodbye(b2Fixture* fixture) {
  if (Collider2D* c = ColliderOf(fixture)) c->FixturesDestroyedWithBody();
}

// ---- delivery ----

// A stay goes only to the behaviours that override its callback, and a side whose
// listeners override none of them (most sides of a pile's pairs) is not walked at all.
template <typename Fn>
void PhysicsWorld::ForEachReceiver(Collider2D* c, Kind kind, bool trigger, Fn&& fn) {
  uint32_t only = 0;
  if (kind == Kind::Stay) {
    if (!HearsStay(c, trigger)) return;
    only = trigger ? kCbTriggerStay : kCbCollisionStay;
  }
  std::vector<Ref<Behaviour>> receivers = Borrow(receiversSpare_);
  ReceiversOf(c, only, receivers);
  for (const Ref<Behaviour>& r : receivers)
    if (Behaviour* b = r.get()) fn(b);
  GiveBack(receiversSpare_, receivers);
}

void PhysicsWorld::DeliverTrigger(const Event& e) {
  auto side = [&](Collider2D* self, Collider2D* other) {
    ForEachReceiver(self, e.kind, true, [&](Behaviour* b) {
      switch (e.kind) {
        case Kind::Enter: Guarded(b, "OnTriggerEnter2D", [&] { b->OnTriggerEnter2D(other); }); break;
        case Kind::Stay: Guarded(b, "OnTriggerStay2D", [&] { b->OnTriggerStay2D(other); }); break;
        case Kind::Exit: Guarded(b, "OnTriggerExit2D", [&] { b->OnTriggerExit2D(other); }); break;
      }
    });
  };
  side(e.a.get(), e.b.get());
  side(e.b.get(), e.a.get());
}

void PhysicsWorld::DeliverCollision(const Event& e) {
  auto side = [&](Collider2D* self, Collider2D* other, bool selfIsA) {
    Collision2D col;
    bool built = false;
    ForEachReceiver(self, e.kind, false, [&](Behaviour* b) {
      if (!built) {
        built = true;
        col.collider = other;
        col.otherCollider = self;
        col.rigidbody = (selfIsA ? e.rbB : e.rbA).get();
        col.otherRigidbody = (selfIsA ? e.rbA : e.rbB).get();
        col.gameObject = other ? other->gameObject() : nullptr;
        col.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
        for (ContactPoint2D p : e.points) {
          // Stored from a towards b; the receiver sees the normal pointing at itself.
          if (selfIsA) p.normal = -p.normal;
          else {
            p.relativeVelocity = -p.relativeVelocity;
            std::swap(p.collider, p.otherCollider);
            std::swap(p.rigidbody, p.otherRigidbody);
          }
          col.contacts.push_back(p);
        }
      }
      switch (e.kind) {
        case Kind::Enter: Guarded(b, "OnCollisionEnter2D", [&] { b->OnCollisionEnter2D(col); }); break;
        case Kind::Stay: Guarded(b, "OnCollisionStay2D", [&] { b->OnCollisionStay2D(col); }); break;
        case Kind::Exit: Guarded(b, "OnCollisionExit2D", [&] { b->OnCollisionExit2D(col); }); break;
      }
    });
  };
  side(e.a.get(), e.b.get(), true);
  side(e.b.get(), e.a.get(), false);
}

// A pair's colliders keep their objects and bodies while the pair lasts (a collider that
// moves to another body takes its fixtures, and with them its contacts, along), so the
// answer holds until some object gains or loses a component that hears stays. A crowd
// adds and removes other components in most steps.
bool PhysicsWorld::PairHearsStay(Pair& p) {
  uint64_t clock = GameObject::stayHearersClock();
  if (p.staysCheckedAt != clock) {
    p.hearsStay = HearsStay(p.a, p.trigger) || HearsStay(p.b, p.trigger);
    p.staysCheckedAt = clock;
  }
  return p.hearsStay;
}

void PhysicsWorld::Dispatch() {
  std::vector<Event> events = Borrow(eventsSpare_);
  events.swap(queued_);
  std::vector<Event> stays = Borrow(staysSpare_);
  ContactsByPair found;
  for (Pair& p : pairs_) {
    if (p.enteredThisStep) {
      p.enteredThisStep = false;
      continue;
    }
    // A stay nobody overrides the callback of would cost its points and a call per
    // listener, every step, for every touching pair of a pile.
    if (!PairHearsStay(p)) continue;
    stays.push_back(MakeEvent(Kind::Stay, p));
    if (!p.trigger) found.try_emplace(p.key);
  }
  FindTouching(found);
  for (Event& e : stays)
    if (!e.trigger) GatherFound(found, e.a.get(), e.b.get(), e.points);
  std::vector<Ref<Joint2D>> broken = Borrow(brokenSpare_);
  broken.swap(brokenJoints_);

  auto pass = [](const std::vector<Event>& list, bool trigger, Kind kind, auto&& deliver) {
    for (const Event& e : list)
      if (e.trigger == trigger && e.kind == kind) deliver(e);
  };
  auto trig = [this](const Event& e) { DeliverTrigger(e); };
  auto coll = [this](const Event& e) { DeliverCollision(e); };
  pass(events, true, Kind::Enter, trig);
  pass(stays, true, Kind::Stay, trig);
  pass(events, true, Kind::Exit, trig);
  pass(events, false, Kind::Enter, coll);
  pass(stays, false, Kind::Stay, coll);
  pass(events, false, Kind::Exit, coll);
  for (const Ref<Joint2D>& r : broken)
    if (Joint2D* j = r.get()) j->ReportBreak();
  GiveBack(eventsSpare_, events);
  GiveBack(staysSpare_, stays);
  GiveBack(brokenSpare_, broken);
}

}  // namespace engine
