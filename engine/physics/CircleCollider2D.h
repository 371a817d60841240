#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle around the offset; the larger of the x and y scales sizes its radius.
class CircleCollider2D : public Collider2D {
 public:
  static constexpr const char* kTypeName = "CircleCollider2D";

  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void BuildShapes(FixtureShapes& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
