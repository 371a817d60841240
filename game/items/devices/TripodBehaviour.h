#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"

namespace game {

// The photo camera's stand: its parts never collide with each other.
class TripodBehaviour : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Collider2D>> objectsToDisableCollision;
  engine::Ref<engine::Joint2D> mainJoint;

  void DisableCollisions();

  void Awake() override;
  void OnDisable() override;
};

}  // namespace game
