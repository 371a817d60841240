#pragma once
#include <box2d/box2d.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/Box2DFields.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ProxyBoxes.h"

namespace bench {

// A bare Box2D world holding the same bodies, fixtures and joints as the engine's world at
// the moment of the copy: the floor a physics layer is measured against. Pairs are filtered
// as the engine filters them (layers and ignored collider pairs), and nothing listens.
//
// What the game does between steps (balancing limbs, muscles, tools) has no place in a bare
// world, so left alone the copy would drift apart (humans fall into a heap and sleep).
// Follow() puts each copied body where the engine's body is, with its velocities and its
// sleep, so that every step of the copy is Box2D's own work on the same state.
class RawWorldCopy : public b2ContactFilter {
 public:
  explicit RawWorldCopy(engine::PhysicsWorld& source)
      : source_(source), world_(std::make_unique<b2World>(source.world().GetGravity())) {
    world_->SetContactFilter(this);
    world_->SetContinuousPhysics(source.world().GetContinuousPhysics());
    for (b2Body* b = source.world().GetBodyList(); b; b = b->GetNext()) copies_[b] = CopyBody(*b);
    for (b2Joint* j = source.world().GetJointList(); j; j = j->GetNext())
      CopyJoint(*j, copies_.at(j->GetBodyA()), copies_.at(j->GetBodyB()));
  }

  void Step(float dt, int velocityIterations, int positionIterations) {
    world_->Step(dt, velocityIterations, positionIterations);
  }

  // A fresh world makes its contacts in one go, grouped body by body, over boxes fattened
  // only by the margin; a world that has run holds the contacts of boxes fattened by motion
  // long past, listed in the order they were made over time. Taken on before the first
  // step, the engine's contacts (in its list's order) and fattened boxes leave the copy
  // apart from the engine's world only in where Box2D's objects lie in memory, and in what
  // the engine's listener and filter do.
  void TakeContacts() {
    b2ContactManager& manager = engine::ContactManagerOf(*world_);
    const b2BroadPhase& from = source_.world().GetContactManager().m_broadPhase;
    for (b2Body* b = source_.world().GetBodyList(); b; b = b->GetNext())
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
          Refatten(manager.m_broadPhase, ProxyOf(fixtures_.at(f), i).proxyId, from.GetFatAABB(ProxyOf(f, i).proxyId));
    std::vector<b2Contact*> contacts;
    for (b2Contact* c = source_.world().GetContactList(); c; c = c->GetNext()) contacts.push_back(c);
    // Made oldest first, each to the front of the list: the copy's list keeps the engine's order.
    for (auto it = contacts.rbegin(); it != contacts.rend(); ++it)
      manager.AddPair(&ProxyOf(fixtures_.at((*it)->GetFixtureA()), (*it)->GetChildIndexA()),
                      &ProxyOf(fixtures_.at((*it)->GetFixtureB()), (*it)->GetChildIndexB()));
  }
  int contactCount() const { return world_->GetContactCount(); }
  int jointsSkipped() const { return jointsSkipped_; }

  // Bodies the engine has destroyed since the copy are no longer in its list and keep
  // their last state; bodies it has made since are not in the copy.
  void Follow() {
    world_->SetContinuousPhysics(source_.world().GetContinuousPhysics());
    for (b2Body* from = source_.world().GetBodyList(); from; from = from->GetNext()) {
      auto it = copies_.find(from);
      if (it == copies_.end() || from->GetType() == b2_staticBody) continue;
      b2Body* to = it->second;
      if (to->GetType() != from->GetType()) to->SetType(from->GetType());
      to->SetTransform(from->GetPosition(), from->GetAngle());
      to->SetLinearVelocity(from->GetLinearVelocity());
      to->SetAngularVelocity(from->GetAngularVelocity());
      to->SetBullet(from->IsBullet());
      to->SetAwake(from->IsAwake());
    }
  }

 private:
  // The colliders behind the copied fixtures may be destroyed while the copy lives: the
  // filter reads them through weak handles, and falls back on the layers they had.
  struct Source {
    engine::Ref<engine::Collider2D> collider;
    int layer = 0;
  };

  // Box2D keeps a fixture's broadphase proxies to itself.
  static b2FixtureProxy& ProxyOf(b2Fixture* f, int32 child) { return (f->*engine::FixtureFields::kProxies)[child]; }

  // The tree widens the box it is given by its margin: taken off first, the proxy ends up
  // holding `fat` itself.
  static void Refatten(b2BroadPhase& broadPhase, int32 proxy, b2AABB fat) {
    const b2Vec2 margin(b2_aabbExtension, b2_aabbExtension);
    fat.lowerBound += margin;
    fat.upperBound -= margin;
    engine::ProxyBoxes::PutAnew(broadPhase, proxy, fat);
  }

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    auto* a = reinterpret_cast<const Source*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<const Source*>(fb->GetUserData().pointer);
    if (!a || !b) return true;
    if (!source_.LayersCollide(a->layer, b->layer)) return false;
    engine::Collider2D* ca = a->collider.get();
    engine::Collider2D* cb = b->collider.get();
    return !ca || !cb || !source_.IsIgnored(ca, cb);
  }

  b2Body* CopyBody(b2Body& from) {
    b2BodyDef def;
    def.type = from.GetType();
    def.position = from.GetPosition();
    def.angle = from.GetAngle();
    def.linearVelocity = from.GetLinearVelocity();
    def.angularVelocity = from.GetAngularVelocity();
    def.linearDamping = from.GetLinearDamping();
    def.angularDamping = from.GetAngularDamping();
    def.allowSleep = from.IsSleepingAllowed();
    def.awake = from.IsAwake();
    def.fixedRotation = from.IsFixedRotation();
    def.bullet = from.IsBullet();
    def.enabled = from.IsEnabled();
    def.gravityScale = from.GetGravityScale();
    b2Body* to = world_->CreateBody(&def);
    for (b2Fixture* f = from.GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.restitutionThreshold = f->GetRestitutionThreshold();
      fd.density = f->GetDensity();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      if (auto* c = reinterpret_cast<engine::Collider2D*>(f->GetUserData().pointer)) {
        sources_.push_back(std::make_unique<Source>(Source{c, c->cachedLayer()}));
        fd.userData.pointer = reinterpret_cast<uintptr_t>(sources_.back().get());
      }
      fixtures_[f] = to->CreateFixture(&fd);
    }
    b2MassData mass;
    from.GetMassData(&mass);
    if (from.GetType() == b2_dynamicBody) to->SetMassData(&mass);
    return to;
  }

  void CopyJoint(b2Joint& from, b2Body* a, b2Body* b) {
    switch (from.GetType()) {
      case e_revoluteJoint: return CopyRevolute(static_cast<b2RevoluteJoint&>(from), a, b);
      case e_prismaticJoint: return CopyPrismatic(static_cast<b2PrismaticJoint&>(from), a, b);
      case e_distanceJoint: return CopyDistance(static_cast<b2DistanceJoint&>(from), a, b);
      case e_weldJoint: return CopyWeld(static_cast<b2WeldJoint&>(from), a, b);
      case e_wheelJoint: return CopyWheel(static_cast<b2WheelJoint&>(from), a, b);
      case e_mouseJoint: return CopyMouse(static_cast<b2MouseJoint&>(from), a, b);
      case e_motorJoint: return CopyMotor(static_cast<b2MotorJoint&>(from), a, b);
      case e_frictionJoint: return CopyFriction(static_cast<b2FrictionJoint&>(from), a, b);
      default: ++jointsSkipped_;
    }
  }

  static void Bodies(b2JointDef& def, const b2Joint& from, b2Body* a, b2Body* b) {
    def.bodyA = a;
    def.bodyB = b;
    def.collideConnected = from.GetCollideConnected();
  }

  void CopyRevolute(b2RevoluteJoint& from, b2Body* a, b2Body* b) {
    b2RevoluteJointDef def;
    Bodies(def, from, a, b);
    def.localAnchorA = from.GetLocalAnchorA();
    def.localAnchorB = from.GetLocalAnchorB();
    def.referenceAngle = from.GetReferenceAngle();
    def.enableLimit = from.IsLimitEnabled();
    def.lowerAngle = from.GetLowerLimit();
    def.upperAngle = from.GetUpperLimit();
    def.enableMotor = from.IsMotorEnabled();
    def.motorSpeed = from.GetMotorSpeed();
    def.maxMotorTorque = from.GetMaxMotorTorque();
    world_->CreateJoint(&def);
  }

  void CopyPrismatic(b2PrismaticJoint& from, b2Body* a, b2Body* b) {
    b2PrismaticJointDef def;
    Bodies(def, from, a, b);
    def.localAnchorA = from.GetLocalAnchorA();
    def.localAnchorB = from.GetLocalAnchorB();
    def.localAxisA = from.GetLocalAxisA();
    def.referenceAngle = from.GetReferenceAngle();
    def.enableLimit = from.IsLimitEnabled();
    def.lowerTranslation = from.GetLowerLimit();
    def.upperTranslation = from.GetUpperLimit();
    def.enableMotor = from.IsMotorEnabled();
    def.motorSpeed = from.GetMotorSpeed();
    def.maxMotorForce = from.GetMaxMotorForce();
    world_->CreateJoint(&def);
  }

  void CopyDistance(b2DistanceJoint& from, b2Body* a, b2Body* b) {
    b2DistanceJointDef def;
    Bodies(def, from, a, b);
    def.localAnchorA = from.GetLocalAnchorA();
    def.localAnchorB = from.GetLocalAnchorB();
    def.length = from.GetLength();
    def.minLength = from.GetMinLength();
    def.maxLength = from.GetMaxLength();
    def.stiffness = from.GetStiffness();
    def.damping = from.GetDamping();
    world_->CreateJoint(&def);
  }

  void CopyWeld(b2WeldJoint& from, b2Body* a, b2Body* b) {
    b2WeldJointDef def;
    Bodies(def, from, a, b);
    def.localAnchorA = from.GetLocalAnchorA();
    def.localAnchorB = from.GetLocalAnchorB();
    def.referenceAngle = from.GetReferenceAngle();
    def.stiffness = from.GetStiffness();
    def.damping = from.GetDamping();
    world_->CreateJoint(&def);
  }

  void CopyWheel(b2WheelJoint& from, b2Body* a, b2Body* b) {
    b2WheelJointDef def;
    Bodies(def, from, a, b);
    def.localAnchorA = from.GetLocalAnchorA();
    def.localAnchorB = from.GetLocalAnchorB();
    def.localAxisA = from.GetLocalAxisA();
    def.enableLimit = from.IsLimitEnabled();
    def.lowerTranslation = from.GetLowerLimit();
    def.upperTranslation = from.GetUpperLimit();
    def.enableMotor = from.IsMotorEnabled();
    def.motorSpeed = from.GetMotorSpeed();
    def.maxMotorTorque = from.GetMaxMotorTorque();
    def.stiffness = from.GetStiffness();
    def.damping = from.GetDamping();
    world_->CreateJoint(&def);
  }

  void CopyMouse(b2MouseJoint& from, b2Body* a, b2Body* b) {
    b2MouseJointDef def;
    Bodies(def, from, a, b);
    def.target = from.GetTarget();
    def.maxForce = from.GetMaxForce();
    def.stiffness = from.GetStiffness();
    def.damping = from.GetDamping();
    world_->CreateJoint(&def);
  }

  void CopyMotor(b2MotorJoint& from, b2Body* a, b2Body* b) {
    b2MotorJointDef def;
    Bodies(def, from, a, b);
    def.linearOffset = from.GetLinearOffset();
    def.angularOffset = from.GetAngularOffset();
    def.maxForce = from.GetMaxForce();
    def.maxTorque = from.GetMaxTorque();
    def.correctionFactor = from.GetCorrectionFactor();
    world_->CreateJoint(&def);
  }

  void CopyFriction(b2FrictionJoint& from, b2Body* a, b2Body* b) {
    b2FrictionJointDef def;
    Bodies(def, from, a, b);
    def.localAnchorA = from.GetLocalAnchorA();
    def.localAnchorB = from.GetLocalAnchorB();
    def.maxForce = from.GetMaxForce();
    def.maxTorque = from.GetMaxTorque();
    world_->CreateJoint(&def);
  }

  engine::PhysicsWorld& source_;
  std::vector<std::unique_ptr<Source>> sources_;  // before the world: its fixtures point here
  std::unique_ptr<b2World> world_;
  std::unordered_map<const b2Body*, b2Body*> copies_;
  std::unordered_map<const b2Fixture*, b2Fixture*> fixtures_;
  int jointsSkipped_ = 0;
};

}  // namespace bench
