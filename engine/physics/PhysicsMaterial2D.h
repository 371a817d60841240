#pragma once
#include <memory>
#include <string>

#include "engine/object/Object.h"

namespace engine {

// Surface of a collider or of every collider of a body. Shared by pointer; a change
// reaches colliders when they next rebuild (Collider2D::Refresh applies it at once).
class PhysicsMaterial2D : public Object {
 public:
  static std::shared_ptr<PhysicsMaterial2D> Create(const std::string& name, float friction = 0.4f,
                                                   float bounciness = 0.0f);
  float friction = 0.4f;
  float bounciness = 0.0f;
};

}  // namespace engine
