/*
 * Drives a Box2D mouse joint that pulls one point of the body towards a world target. Create
 * builds the joint from the stored fields. The setters for target, force and spring check a value,
 * store it and push it into the live joint through Apply, while a new anchor rebuilds the joint.
 */
#include "engine/physics/TargetJoint2D.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void TargetJoint2D::Configure(b2Body* own, b2Body* other) {
  // Starting with the target on the anchor means the new joint has nothing to pull until one of
  // them moves.
  if (autoConfigureTarget_) target_ = transform()->TransformPoint(anchor_);
}

// Box2D asserts on a target that is not finite.
bool TargetJoint2D::AnchorsFinite() const {
  return Vec2(transform()->TransformPoint(anchor_)).IsFinite() && target_.IsFinite();
}

b2Joint* TargetJoint2D::Create(b2World& world, b2Body* own, b2Body* other) {
  // The target joint always pulls against the world.
  b2Body* ground = PhysicsWorld::Get().groundBody();
  b2MouseJointDef def;
  // The owner goes in as body B because that is the body a mouse joint moves.
  FillCommon(def, ground, own);
  def.target = ToB2(Vec2(transform()->TransformPoint(anchor_)));  // fixes the body point
  def.maxForce = maxForce_;
  b2LinearStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, ground, own);
  auto* j = static_cast<b2MouseJoint*>(world.CreateJoint(&def));
  // The definition's target had to be the anchor, since Box2D derives the grabbed point from it;
  // the real target can only go in now.
  j->SetTarget(ToB2(target_));
  return j;
}

void TargetJoint2D::Apply() const {
  auto* j = static_cast<b2MouseJoint*>(joint());
  // With no live joint the stored fields are enough, as Create reads them.
  if (!j) return;
  float stiffness = 0.0f, damping = 0.0f;
  b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
  j->SetStiffness(stiffness);
  j->SetDamping(damping);
  j->SetMaxForce(maxForce_);
  j->SetTarget(ToB2(target_));
}

void TargetJoint2D::SetAnchor(Vec2 a) {
  if (!Finite(a, "anchor")) return;
  anchor_ = a;
  // The grabbed point is fixed at creation, so a new anchor needs a new joint.
  Rebuild();
}

void TargetJoint2D::SetTarget(Vec2 t) {
  if (!Finite(t, "target")) return;
  target_ = t;
  // Otherwise Configure would overwrite the explicit target with the anchor's position.
  autoConfigureTarget_ = false;
  Apply();
}

void TargetJoint2D::SetAutoConfigureTarget(bool value) { autoConfigureTarget_ = value; }

void TargetJoint2D::SetMaxForce(float force) {
  if (!Finite(force, "maxForce")) return;
  maxForce_ = std::max(0.0f, force);
  Apply();
}

void TargetJoint2D::SetFrequency(float hz) {
  if (!NonNegative(hz, "frequency")) return;
  frequency_ = hz;
  Apply();
}

void TargetJoint2D::SetDampingRatio(float ratio) {
  if (!Finite(ratio, "dampingRatio")) return;
  dampingRatio_ = std::max(0.0f, ratio);
  Apply();
}

}  // namespace engine
