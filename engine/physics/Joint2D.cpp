/*
 * Manages the life of a Box2D joint behind a component: creation, remaking, breaking and removal.
 * Enabling marks the joint pending and tries to create it; while a body is missing or the world is
 * locked it stays pending for a later TryCreate. Structural changes go through Rebuild, which
 * repeats that path. Once broken_ is set, neither creates a joint again, and ReportBreak finally
 * tells the other behaviours and destroys the component.
 */
#include "engine/physics/Joint2D.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Prefetch.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ValueCheck.h"

namespace engine {

// Copies the settings alone: the new component starts without a Box2D joint, so two components
// never own the same one.
Joint2D::Joint2D(const Joint2D& other) : Behaviour(other), s_(other.s_) {}
Joint2D& Joint2D::operator=(const Joint2D& other) {
  Behaviour::operator=(other);
  // Taken before the settings are replaced, so that the world is told only when breakability
  // flips.
  bool was = breakable();
  s_ = other.s_;
  if (breakable() != was) PhysicsWorld::Get().NoteBreakLimits();
  Rebuild();
  return *this;
}
Joint2D::~Joint2D() = default;

bool Joint2D::Finite(Vec2 v, const char* what) const { return ValueCheck::Finite(this, "Joint", v, what); }
bool Joint2D::Finite(float v, const char* what) const { return ValueCheck::Finite(this, "Joint", v, what); }
bool Joint2D::NonNegative(float v, const char* what) const { return ValueCheck::NonNegative(this, "Joint", v, what); }

Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  s_.connectedBody = body;
  s_.connected = body != nullptr;
  Rebuild();
}

void Joint2D::SetEnableCollision(bool value) {
  if (s_.enableCollision == value) return;
  s_.enableCollision = value;
  Rebuild();
}

void Joint2D::SetBreakForce(float force) {
  if (std::isnan(force) || force < 0.0f) {  // infinity is allowed: it never breaks
    NonNegative(-1.0f, "breakForce");
    return;
  }
  bool was = breakable();
  s_.breakForce = force;
  // Going from infinity to 100 can flip breakable(), going from 100 to 50 cannot.
  if (breakable() != was) PhysicsWorld::Get().NoteBreakLimits();
}

void Joint2D::SetBreakTorque(float torque) {
  if (std::isnan(torque) || torque < 0.0f) {
    NonNegative(-1.0f, "breakTorque");
    return;
  }
  bool was = breakable();
  s_.breakTorque = torque;
  if (breakable() != was) PhysicsWorld::Get().NoteBreakLimits();
}

Vec2 Joint2D::GetReactionForce(float timeStep) const {
  return joint_ && timeStep > 0.0f ? FromB2(joint_->GetReactionForce(1.0f / timeStep)) : Vec2{};
}
float Joint2D::GetReactionTorque(float timeStep) const {
  return joint_ && timeStep > 0.0f ? joint_->GetReactionTorque(1.0f / timeStep) : 0.0f;
}
Vec2 Joint2D::reactionForce() const { return GetReactionForce(Time::fixedDeltaTime()); }
float Joint2D::reactionTorque() const { return GetReactionTorque(Time::fixedDeltaTime()); }

// ---- life ----

void Joint2D::Awake() {
  if (!GetComponent<Rigidbody2D>()) gameObject()->AddComponent<Rigidbody2D>();
}

void Joint2D::OnEnable() {
  PhysicsWorld::Get().AddJoint(this);
  // Marked before the attempt, because TryCreate clears the flag only once it has both bodies.
  MarkPending();
  TryCreate();
}

void Joint2D::OnDisable() {
  DestroyJoint();
  pending_ = false;
  PhysicsWorld::Get().RemoveJoint(this);
}

void Joint2D::DestroyJoint() {
  if (!joint_) return;
  PhysicsWorld& w = PhysicsWorld::Get();
  if (w.locked()) return;
  w.world().DestroyJoint(joint_);
  joint_ = nullptr;
}

void Joint2D::Rebuild() {
  // A disabled joint needs no work here, since OnEnable creates it from the current settings.
  if (!isActiveAndEnabled() || broken_) return;
  DestroyJoint();
  MarkPending();
  TryCreate();
}

void Joint2D::TryCreate() {
  PhysicsWorld& w = PhysicsWorld::Get();
  if (joint_ || broken_ || !isActiveAndEnabled() || w.locked()) return;
  Rigidbody2D* own = GetComponent<Rigidbody2D>();
  b2Body* ownBody = own ? own->body() : nullptr;
  b2Body* other = w.groundBody();
  // A connected body that was lost leaves other null, so the joint waits instead of falling back
  // to the ground body.
  if (s_.connected) {
    Rigidbody2D* rb = s_.connectedBody.get();
    other = rb ? rb->body() : nullptr;
  }
  if (!ownBody || !other) return;  // stays pending until both bodies exist
  // Cleared before the checks below: a joint refused by them warns once and is not retried until
  // something marks it pending again.
  pending_ = false;
  if (ownBody == other) {
    Log::Warning("Joint on \"" + gameObject()->name + "\" connects its body to itself; no joint made");
    return;
  }
  // Runs before Create because it may set values that Create reads, such as a measured distance.
  Configure(ownBody, other);
  if (!AnchorsFinite()) {
    Log::Warning("Joint on \"" + gameObject()->name + "\": its anchors are not finite; no joint made");
    return;
  }
  joint_ = Create(w.world(), ownBody, other);
}

void Joint2D::MarkPending() {
  pending_ = true;
  PhysicsWorld::Get().NoteJointPending();
}

void Joint2D::FillCommon(b2JointDef& def, b2Body* a, b2Body* b) const {
  def.bodyA = a;
  def.bodyB = b;
  def.collideConnected = s_.enableCollision;
  // Leads from the Box2D joint back to this component.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
}

void Joint2D::DestroyedByWorld() {
  // Only the pointer is dropped; the Box2D joint must not be destroyed a second time.
  joint_ = nullptr;
  if (isActiveAndEnabled() && !broken_) MarkPending();
  else pending_ = false;
}

void Joint2D::PrefetchForCheck() const { Prefetch(joint_, 256); }

bool Joint2D::CheckBreak(float invDt) {
  if (!joint_ || broken_ || !breakable()) return false;
  float force = joint_->GetReactionForce(invDt).Length();
  float torque = std::fabs(joint_->GetReactionTorque(invDt));
  // Passing either limit is enough: a force of 12 against 10 breaks the joint even at zero torque.
  // A load equal to its limit holds.
  if (force <= s_.breakForce && torque <= s_.breakTorque) return false;
  broken_ = true;
  pending_ = false;
  // Box2D forbids destroying joints during a step, so this check has to run outside one.
  PhysicsWorld::Get().world().DestroyJoint(joint_);
  joint_ = nullptr;
  return true;
}

void Joint2D::Break() {
  if (broken_) return;
  broken_ = true;
  pending_ = false;
  DestroyJoint();
  PhysicsWorld::Get().QueueJointBreak(this);
}

void Joint2D::ReportBreak() {
  // Collected first, since a handler may add or remove components while the calls run. Other
  // joints on the object are not told.
  std::vector<Ref<Behaviour>> receivers;
  for (const auto& c : gameObject()->components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !dynamic_cast<Joint2D*>(b)) receivers.emplace_back(b);
  for (const Ref<Behaviour>& r : receivers) {
    Behaviour* b = r.get();
    // An earlier handler may have destroyed this receiver.
    if (!b) continue;
    // A standard exception from one handler is logged, so the rest are still called and the joint
    // is still destroyed.
    try {
      b->OnJointBreak2D(this);
    } catch (const std::exception& e) {
      Log::Exception(e, "OnJointBreak2D on \"" + gameObject()->name + "\"");
    }
  }
  // Comes last because the handlers receive this joint as their argument.
  Object::Destroy(this);
}

}  // namespace engine
