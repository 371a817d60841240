/*
 * Pins two bodies together through a Box2D revolute joint, with optional angle limits and a motor.
 * Settings are kept in degrees and turned into radians on the way to Box2D; readings are turned
 * back. Setters update the live joint in place, so its reference angle survives them, and without
 * a joint they just store values for Create.
 */
#include "engine/physics/HingeJoint2D.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// The cast holds because Create makes nothing but revolute joints; null while no joint exists.
b2RevoluteJoint* HingeJoint2D::revolute() const { return static_cast<b2RevoluteJoint*>(joint()); }

b2Joint* HingeJoint2D::Create(b2World& world, b2Body* own, b2Body* other) {
  b2RevoluteJointDef def;
  // Box2D measures the angle of B relative to A, so with the own body as B a positive angle is its
  // counter-clockwise turn against the connected one.
  FillCommon(def, other, own);
  def.localAnchorA = other->GetLocalPoint(ToB2(ConnectedWorldAnchor()));
  def.localAnchorB = own->GetLocalPoint(ToB2(WorldAnchor()));
  // Makes the present pose angle 0; a rebuilt joint therefore counts its limits from the pose at
  // that moment.
  def.referenceAngle = own->GetAngle() - other->GetAngle();
  def.enableLimit = useLimits_;
  // Limits of min 30 and max -10 become lower -10 and upper 30 degrees.
  def.lowerAngle = std::min(limits_.min, limits_.max) * Mathf::Deg2Rad;
  def.upperAngle = std::max(limits_.min, limits_.max) * Mathf::Deg2Rad;
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed * Mathf::Deg2Rad;
  def.maxMotorTorque = std::max(0.0f, motor_.maxMotorTorque);
  return world.CreateJoint(&def);
}

void HingeJoint2D::ApplyLimits() const {
  b2RevoluteJoint* r = revolute();
  if (!r) return;
  // Box2D asserts lower <= upper; limits given the other way round mean the same range.
  float lo = std::min(limits_.min, limits_.max) * Mathf::Deg2Rad;
  float hi = std::max(limits_.min, limits_.max) * Mathf::Deg2Rad;
  r->SetLimits(lo, hi);
  r->EnableLimit(useLimits_);
}

void HingeJoint2D::ApplyMotor() const {
  b2RevoluteJoint* r = revolute();
  if (!r) return;
  r->SetMotorSpeed(motor_.motorSpeed * Mathf::Deg2Rad);
  r->SetMaxMotorTorque(std::max(0.0f, motor_.maxMotorTorque));
  r->EnableMotor(useMotor_);
}

void HingeJoint2D::SetUseLimits(bool value) {
  useLimits_ = value;
  ApplyLimits();
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
  if (!Finite(limits.min, "limits.min") || !Finite(limits.max, "limits.max")) return;
  limits_ = limits;
  ApplyLimits();
}

void HingeJoint2D::SetUseMotor(bool value) {
  useMotor_ = value;
  ApplyMotor();
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
  if (!Finite(motor.motorSpeed, "motorSpeed") || !Finite(motor.maxMotorTorque, "maxMotorTorque")) return;
  motor_ = motor;
  ApplyMotor();
}

float HingeJoint2D::referenceAngle() const { return revolute() ? revolute()->GetReferenceAngle() * Mathf::Rad2Deg : 0.0f; }
float HingeJoint2D::jointAngle() const { return revolute() ? revolute()->GetJointAngle() * Mathf::Rad2Deg : 0.0f; }
float HingeJoint2D::jointSpeed() const { return revolute() ? revolute()->GetJointSpeed() * Mathf::Rad2Deg : 0.0f; }
float HingeJoint2D::GetMotorTorque(float timeStep) const {
  // Box2D wants the inverse step: 0.02 s is passed as 50. A step of 0 or less gives 0 and avoids
  // the division.
  return revolute() && timeStep > 0.0f ? revolute()->GetMotorTorque(1.0f / timeStep) : 0.0f;
}

}  // namespace engine
