#pragma once
#include "engine/physics/AnchoredJoint2D.h"
#include "engine/physics/PhysicsTypes.h"

class b2WheelJoint;

namespace engine {

// Sits on the chassis; the connected body is the wheel. The wheel turns freely (or by
// the motor, degrees per second) and rides a spring along the suspension angle.
class WheelJoint2D : public AnchoredJoint2D {
 public:
  static constexpr const char* kTypeName = "WheelJoint2D";

  JointSuspension2D suspension() const { return suspension_; }
  void SetSuspension(JointSuspension2D s);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool value);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D motor);

  float jointTranslation() const;
  float jointLinearSpeed() const;
  float jointSpeed() const;  // wheel turn, degrees per second
  float GetMotorTorque(float timeStep) const;

 protected:
  b2Joint* Create(b2World& world, b2Body* own, b2Body* other) override;

 private:
  b2WheelJoint* wheel() const;
  void Apply() const;
  JointSuspension2D suspension_;
  bool useMotor_ = false;
  JointMotor2D motor_;
};

}  // namespace engine
