#pragma once
#include "engine/physics/Joint2D.h"

namespace engine {

// Pulls a point of the body (anchor, in the object's local space) towards a world
// target with a spring of the given frequency and damping ratio, up to maxForce.
class TargetJoint2D : public Joint2D {
 public:
  static constexpr const char* kTypeName = "TargetJoint2D";

  Vec2 anchor() const { return anchor_; }
  void SetAnchor(Vec2 a);
  Vec2 target() const { return target_; }
  void SetTarget(Vec2 t);
  // Puts the target on the anchor when the joint is made.
  bool autoConfigureTarget() const { return autoConfigureTarget_; }
  void SetAutoConfigureTarget(bool value);
  float maxForce() const { return maxForce_; }
  void SetMaxForce(float force);
  float frequency() const { return frequency_; }
  void SetFrequency(float hz);
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float ratio);

 protected:
  void Configure(b2Body* own, b2Body* other) override;
  bool AnchorsFinite() const override;
  b2Joint* Create(b2World& world, b2Body* own, b2Body* other) override;

 private:
  void Apply() const;
  Vec2 anchor_;
  Vec2 target_;
  bool autoConfigureTarget_ = true;
  float maxForce_ = 10000.0f;
  float frequency_ = 5.0f;
  float dampingRatio_ = 1.0f;
};

}  // namespace engine
