#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"

namespace game {

// An effect that belongs on one collider: it stays only when, as it starts, that
// collider is within its radius.
class ParticleZone : public engine::Behaviour {
 public:
  float radius = 0.3f;
  engine::Ref<engine::Collider2D> mainCollider;
  std::vector<engine::Ref<engine::Collider2D>> colliders;
  engine::Ref<engine::ParticleSystem> _particleSystem;
  engine::Ref<engine::Transform> tr;

  void Start() override;
};

}  // namespace game
