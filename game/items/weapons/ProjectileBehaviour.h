#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/items/weapons/BombBehaviour.h"

namespace game {

// A fired shell: it turns along its flight until it first touches something, then arms
// its bomb. Clearing the world destroys every object with one.
class ProjectileBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::Collider2D> _collider;
  engine::Ref<engine::Rigidbody2D> _rigidbody;
  bool deletingByTime = false;
  // The up axis follows the flight; otherwise the right axis.
  bool upSide = true;
  bool isExplodeOnCollision = true;
  std::vector<engine::Ref<engine::ParticleSystem>> particlesList;
  engine::Ref<BombBehaviour> bombBehaviour;
  bool isCollided = false;

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  engine::Routine DeleteByTime();
};

}  // namespace game
