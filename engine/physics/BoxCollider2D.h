#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A box of `size` around the offset; edgeRadius rounds its corners and grows it by that much.
class BoxCollider2D : public Collider2D {
 public:
  static constexpr const char* kTypeName = "BoxCollider2D";

  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float radius);

 protected:
  void BuildShapes(FixtureShapes& out) const override;

 private:
  Vec2 size_{1.0f, 1.0f};
  float edgeRadius_ = 0.0f;
};

}  // namespace engine
