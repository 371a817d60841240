#pragma once
#include <cstdint>

namespace engine {

// Which colliders a query or contact lookup accepts.
struct ContactFilter2D {
  bool useTriggers = false;  // when false, triggers follow Physics2D::queriesHitTriggers
  bool useLayerMask = false;
  int32_t layerMask = -1;
  bool useDepth = false;
  float minDepth = -1e30f;
  float maxDepth = 1e30f;

  static ContactFilter2D NoFilter() {
    ContactFilter2D f;
    f.useTriggers = true;
    return f;
  }
  ContactFilter2D& SetLayerMask(int32_t mask) {
    useLayerMask = true;
    layerMask = mask;
    return *this;
  }
  ContactFilter2D& SetDepth(float minD, float maxD) {
    useDepth = true;
    minDepth = minD;
    maxDepth = maxD;
    return *this;
  }
};

}  // namespace engine
