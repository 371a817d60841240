#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"

namespace game {

// Colliders of one item that never collide with each other.
class GroupIgnoreCollision : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Collider2D>> group;

  void Awake() override;
};

}  // namespace game
