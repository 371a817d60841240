#pragma once
#include "engine/physics/AnchoredJoint2D.h"
#include "engine/physics/PhysicsTypes.h"

class b2PrismaticJoint;

namespace engine {

// Lets the body slide along a line at `angle` degrees (world space when the joint is
// made), without turning relative to the connected body.
class SliderJoint2D : public AnchoredJoint2D {
 public:
  static constexpr const char* kTypeName = "SliderJoint2D";

  float angle() const { return angle_; }
  void SetAngle(float degrees);
  // Measures the angle from the anchor to the connected anchor when the joint is made.
  bool autoConfigureAngle() const { return autoConfigureAngle_; }
  void SetAutoConfigureAngle(bool value);
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool value);
  JointTranslationLimits2D limits() const { return limits_; }
  void SetLimits(JointTranslationLimits2D limits);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool value);
  // motorSpeed in units per second; maxMotorTorque is the force cap.
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D motor);

  float jointTranslation() const;
  float jointSpeed() const;
  float referenceAngle() const;

 protected:
  void Configure(b2Body* own, b2Body* other) override;
  b2Joint* Create(b2World& world, b2Body* own, b2Body* other) override;

 private:
  b2PrismaticJoint* prismatic() const;
  void Apply() const;
  float angle_ = 0.0f;
  bool autoConfigureAngle_ = false;
  bool useLimits_ = false;
  JointTranslationLimits2D limits_;
  bool useMotor_ = false;
  JointMotor2D motor_;
};

}  // namespace engine
