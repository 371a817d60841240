#pragma once
#include "engine/physics/AnchoredJoint2D.h"

class b2DistanceJoint;

namespace engine {

// Keeps the anchors `distance` apart, or at most that far with maxDistanceOnly (a rope).
class DistanceJoint2D : public AnchoredJoint2D {
 public:
  static constexpr const char* kTypeName = "DistanceJoint2D";

  float distance() const { return distance_; }
  void SetDistance(float d);
  // Measures the distance between the anchors when the joint is made.
  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void SetAutoConfigureDistance(bool value);
  bool maxDistanceOnly() const { return maxDistanceOnly_; }
  void SetMaxDistanceOnly(bool value);

 protected:
  void Configure(b2Body* own, b2Body* other) override;
  b2Joint* Create(b2World& world, b2Body* own, b2Body* other) override;

 private:
  void Apply() const;
  float distance_ = 1.0f;
  bool autoConfigureDistance_ = true;
  bool maxDistanceOnly_ = false;
};

}  // namespace engine
