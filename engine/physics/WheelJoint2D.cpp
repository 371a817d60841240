/*
 * Runs a Box2D wheel joint from the stored suspension and motor settings. Create fills a
 * definition from them, Apply writes the spring and motor values into a live joint, and the
 * setters choose between Apply and a full Rebuild. Angles are degrees on this side and radians in
 * Box2D, so they are converted on the way in and out.
 */
#include "engine/physics/WheelJoint2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

b2WheelJoint* WheelJoint2D::wheel() const { return static_cast<b2WheelJoint*>(joint()); }

b2Joint* WheelJoint2D::Create(b2World& world, b2Body* own, b2Body* other) {
  b2WheelJointDef def;
  FillCommon(def, own, other);
  def.localAnchorA = own->GetLocalPoint(ToB2(WorldAnchor()));
  def.localAnchorB = other->GetLocalPoint(ToB2(ConnectedWorldAnchor()));
  float a = suspension_.angle * Mathf::Deg2Rad;
  // The angle is a world direction at creation: 90 gives about (0, 1). Stored in the own body's
  // frame, the axis then turns with the chassis.
  def.localAxisA = own->GetLocalVector({std::cos(a), std::sin(a)});
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed * Mathf::Deg2Rad;
  def.maxMotorTorque = std::max(0.0f, motor_.maxMotorTorque);
  // Stiffness and damping depend on the masses of both bodies, so frequency and ratio can only be
  // converted once the bodies are known.
  b2LinearStiffness(def.stiffness, def.damping, suspension_.frequency, suspension_.dampingRatio, own, other);
  return world.CreateJoint(&def);
}

void WheelJoint2D::Apply() const {
  b2WheelJoint* w = wheel();
  if (!w) return;
  float stiffness = 0.0f, damping = 0.0f;
  b2LinearStiffness(stiffness, damping, suspension_.frequency, suspension_.dampingRatio, w->GetBodyA(), w->GetBodyB());
  w->SetStiffness(stiffness);
  w->SetDamping(damping);
  w->SetMotorSpeed(motor_.motorSpeed * Mathf::Deg2Rad);
  w->SetMaxMotorTorque(std::max(0.0f, motor_.maxMotorTorque));
  w->EnableMotor(useMotor_);
}

void WheelJoint2D::SetSuspension(JointSuspension2D s) {
  if (!Finite(s.frequency, "suspension.frequency") || !Finite(s.dampingRatio, "suspension.dampingRatio") ||
      !Finite(s.angle, "suspension.angle"))
    return;
  s.frequency = std::max(0.0f, s.frequency);
  s.dampingRatio = std::max(0.0f, s.dampingRatio);
  // Box2D cannot change the axis of an existing wheel joint, so a new angle needs a new joint;
  // other changes go into the live one.
  bool turned = s.angle != suspension_.angle;
  suspension_ = s;
  if (turned) Rebuild();
  else Apply();
}

void WheelJoint2D::SetUseMotor(bool value) {
  useMotor_ = value;
  Apply();
}

void WheelJoint2D::SetMotor(JointMotor2D motor) {
  if (!Finite(motor.motorSpeed, "motorSpeed") || !Finite(motor.maxMotorTorque, "maxMotorTorque")) return;
  // A negative maxMotorTorque is stored as it came; Create and Apply raise it to 0 on the way to
  // Box2D.
  motor_ = motor;
  Apply();
}

float WheelJoint2D::jointTranslation() const { return wheel() ? wheel()->GetJointTranslation() : 0.0f; }
float WheelJoint2D::jointLinearSpeed() const { return wheel() ? wheel()->GetJointLinearSpeed() : 0.0f; }
float WheelJoint2D::jointSpeed() const { return wheel() ? wheel()->GetJointAngularSpeed() * Mathf::Rad2Deg : 0.0f; }
float WheelJoint2D::GetMotorTorque(float timeStep) const {
  // Box2D takes the inverse of the step: 0.02 s is passed as 50. A zero or negative step gives 0
  // instead of being divided by.
  return wheel() && timeStep > 0.0f ? wheel()->GetMotorTorque(1.0f / timeStep) : 0.0f;
}

}  // namespace engine
