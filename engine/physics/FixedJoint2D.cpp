/*
 * Welds two bodies at the pose they have when the joint is made, rigidly or as a spring. Create
 * and Apply derive the spring constants from frequency and damping ratio in the same way.
 */
#include "engine/physics/FixedJoint2D.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

b2Joint* FixedJoint2D::Create(b2World& world, b2Body* own, b2Body* other) {
  b2WeldJointDef def;
  // The connected body is A here, so the anchors and the reference angle must follow that order.
  FillCommon(def, other, own);
  def.localAnchorA = other->GetLocalPoint(ToB2(ConnectedWorldAnchor()));
  def.localAnchorB = own->GetLocalPoint(ToB2(WorldAnchor()));
  def.referenceAngle = own->GetAngle() - other->GetAngle();
  // At frequency 0 the stiffness stays 0, which Box2D treats as a rigid weld.
  if (frequency_ > 0.0f) b2AngularStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, other, own);
  return world.CreateJoint(&def);
}

void FixedJoint2D::Apply() const {
  auto* w = static_cast<b2WeldJoint*>(joint());
  if (!w) return;
  float stiffness = 0.0f, damping = 0.0f;
  if (frequency_ > 0.0f) b2AngularStiffness(stiffness, damping, frequency_, dampingRatio_, w->GetBodyA(), w->GetBodyB());
  w->SetStiffness(stiffness);
  w->SetDamping(damping);
}

void FixedJoint2D::SetFrequency(float hz) {
  if (!NonNegative(hz, "frequency")) return;
  frequency_ = hz;
  Apply();
}

void FixedJoint2D::SetDampingRatio(float ratio) {
  if (!Finite(ratio, "dampingRatio")) return;
  // Negative ratios become 0 instead of being refused.
  dampingRatio_ = std::max(0.0f, ratio);
  Apply();
}

float FixedJoint2D::referenceAngle() const {
  auto* w = static_cast<b2WeldJoint*>(joint());
  return w ? w->GetReferenceAngle() * Mathf::Rad2Deg : 0.0f;
}

}  // namespace engine
