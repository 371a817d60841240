/*
 * Holds the settings of a spring joint that keeps two bodies a set distance apart. The getters
 * return the stored fields, so they answer the same whether or not a Box2D joint exists.
 */
#pragma once
#include "engine/physics/AnchoredJoint2D.h"

// Declared by name only: Fill takes the definition by reference, so the full type is not needed
// here.
struct b2DistanceJointDef;

namespace engine {

// A spring between the anchors with a rest length `distance`. A frequency of 0 makes
// it rigid.
class SpringJoint2D : public AnchoredJoint2D {
 public:
  static constexpr const char* kTypeName = "SpringJoint2D";

  float distance() const { return distance_; }
  void SetDistance(float d);
  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void SetAutoConfigureDistance(bool value);
  float frequency() const { return frequency_; }
  void SetFrequency(float hz);
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float ratio);

 protected:
  void Configure(b2Body* own, b2Body* other) override;
  b2Joint* Create(b2World& world, b2Body* own, b2Body* other) override;

 private:
  void Fill(b2DistanceJointDef& def, b2Body* a, b2Body* b) const;
  void Apply() const;
  float distance_ = 1.0f;
  bool autoConfigureDistance_ = true;
  float frequency_ = 1.0f;
  float dampingRatio_ = 0.0f;
};

}  // namespace engine
