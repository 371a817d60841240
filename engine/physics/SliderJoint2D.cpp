/*
 * Turns stored slide settings into a Box2D prismatic joint between the connected body and this
 * one. Configure settles the angle before Create uses it. Limit and motor setters store their
 * value and push it to the live joint through Apply, while angle changes go through Rebuild, since
 * Box2D fixes the axis at creation.
 */
#include "engine/physics/SliderJoint2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

b2PrismaticJoint* SliderJoint2D::prismatic() const { return static_cast<b2PrismaticJoint*>(joint()); }

void SliderJoint2D::Configure(b2Body* own, b2Body* other) {
  AnchoredJoint2D::Configure(own, other);
  if (!autoConfigureAngle_) return;
  Vec2 d = ConnectedWorldAnchor() - WorldAnchor();
  // Anchors closer than the slop give no usable direction, so the old angle stays. An offset of
  // (3, 3) gives 45 degrees.
  if (d.magnitude() > b2_linearSlop) angle_ = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
}

b2Joint* SliderJoint2D::Create(b2World& world, b2Body* own, b2Body* other) {
  b2PrismaticJointDef def;
  FillCommon(def, other, own);
  def.localAnchorA = other->GetLocalPoint(ToB2(ConnectedWorldAnchor()));
  def.localAnchorB = own->GetLocalPoint(ToB2(WorldAnchor()));
  float a = angle_ * Mathf::Deg2Rad;
  // The connected body is body A, so the axis is stored in its local space and turns with it.
  def.localAxisA = other->GetLocalVector({std::cos(a), std::sin(a)});
  // Holds the bodies' present relative rotation: 90 against 30 degrees keeps 60.
  def.referenceAngle = own->GetAngle() - other->GetAngle();
  def.enableLimit = useLimits_;
  // Box2D needs lower <= upper, so limits given as 5 and -2 become -2 to 5.
  def.lowerTranslation = std::min(limits_.min, limits_.max);
  def.upperTranslation = std::max(limits_.min, limits_.max);
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed;
  def.maxMotorForce = std::max(0.0f, motor_.maxMotorTorque);
  return world.CreateJoint(&def);
}

void SliderJoint2D::Apply() const {
  // Without a live joint the settings just wait in the fields for Create.
  b2PrismaticJoint* p = prismatic();
  if (!p) return;
  p->SetLimits(std::min(limits_.min, limits_.max), std::max(limits_.min, limits_.max));
  p->EnableLimit(useLimits_);
  p->SetMotorSpeed(motor_.motorSpeed);
  p->SetMaxMotorForce(std::max(0.0f, motor_.maxMotorTorque));
  p->EnableMotor(useMotor_);
}

void SliderJoint2D::SetAngle(float degrees) {
  if (!Finite(degrees, "angle")) return;
  angle_ = degrees;
  Rebuild();
}

void SliderJoint2D::SetAutoConfigureAngle(bool value) {
  autoConfigureAngle_ = value;
  Rebuild();
}

void SliderJoint2D::SetUseLimits(bool value) {
  useLimits_ = value;
  Apply();
}

void SliderJoint2D::SetLimits(JointTranslationLimits2D limits) {
  if (!Finite(limits.min, "limits.min") || !Finite(limits.max, "limits.max")) return;
  limits_ = limits;
  Apply();
}

void SliderJoint2D::SetUseMotor(bool value) {
  useMotor_ = value;
  Apply();
}

void SliderJoint2D::SetMotor(JointMotor2D motor) {
  if (!Finite(motor.motorSpeed, "motorSpeed") || !Finite(motor.maxMotorTorque, "maxMotorTorque")) return;
  motor_ = motor;
  Apply();
}

// These readings are 0 without a joint, which looks the same as a joint at rest at its start.
float SliderJoint2D::jointTranslation() const { return prismatic() ? prismatic()->GetJointTranslation() : 0.0f; }
float SliderJoint2D::jointSpeed() const { return prismatic() ? prismatic()->GetJointSpeed() : 0.0f; }
float SliderJoint2D::referenceAngle() const {
  return prismatic() ? prismatic()->GetReferenceAngle() * Mathf::Rad2Deg : 0.0f;
}

}  // namespace engine
