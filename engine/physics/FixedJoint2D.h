#pragma once
#include "engine/physics/AnchoredJoint2D.h"

namespace engine {

// Holds the body at its pose relative to the connected body (or the world). A frequency
// above 0 softens the hold into a spring with that frequency and damping ratio.
class FixedJoint2D : public AnchoredJoint2D {
 public:
  static constexpr const char* kTypeName = "FixedJoint2D";

  float frequency() const { return frequency_; }
  void SetFrequency(float hz);
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float ratio);
  float referenceAngle() const;

 protected:
  b2Joint* Create(b2World& world, b2Body* own, b2Body* other) override;

 private:
  void Apply() const;
  float frequency_ = 0.0f;
  float dampingRatio_ = 0.0f;
};

}  // namespace engine
