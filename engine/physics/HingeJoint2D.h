#pragma once
#include "engine/physics/AnchoredJoint2D.h"
#include "engine/physics/PhysicsTypes.h"

class b2RevoluteJoint;

namespace engine {

// A pin between two bodies. Angles in degrees, relative to the bodies' turn when the
// joint was made; limits given the wrong way round are ordered.
class HingeJoint2D : public AnchoredJoint2D {
 public:
  static constexpr const char* kTypeName = "HingeJoint2D";

  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool value);
  JointAngleLimits2D limits() const { return limits_; }
  void SetLimits(JointAngleLimits2D limits);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool value);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D motor);

  float referenceAngle() const;
  float jointAngle() const;
  float jointSpeed() const;  // degrees per second
  float GetMotorTorque(float timeStep) const;

 protected:
  b2Joint* Create(b2World& world, b2Body* own, b2Body* other) override;

 private:
  b2RevoluteJoint* revolute() const;
  void ApplyLimits() const;
  void ApplyMotor() const;
  bool useLimits_ = false;
  JointAngleLimits2D limits_;
  bool useMotor_ = false;
  JointMotor2D motor_;
};

}  // namespace engine
