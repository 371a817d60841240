#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/items/weapons/BombBehaviour.h"

namespace game {

// A self-propelled rocket: it flies straight along its right axis at a set speed,
// wobbling if asked, and detonates its bomb on the first solid thing that is not its own
// launcher.
class RocketBehaviour : public engine::Behaviour {
 public:
  float speed = 5000;
  engine::Ref<engine::Rigidbody2D> _rigidbody;
  engine::Ref<engine::Collider2D> _collider;
  engine::Ref<BombBehaviour> bombBehaviour;
  std::vector<engine::Ref<engine::ParticleSystem>> particles;
  float wobbleStrength = 0;
  engine::Ref<engine::Transform> originLauncher;
  int32_t side = 1;
  float wobbleTime = 0;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  bool Ignores(const engine::Collider2D* other) const;
};

}  // namespace game
