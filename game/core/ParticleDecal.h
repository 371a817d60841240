#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace game {

// Particles of the system on the same object leave a decal on the masked surfaces they
// hit: one per collision report, however many particles hit.
class ParticleDecal : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> decalPrefab;
  int maxCollisionEvents = 16;
  engine::Ref<engine::ParticleSystem> ps;
  std::vector<engine::ParticleCollisionEvent> collisionEvents;

  void Awake() override;
  void OnParticleCollision(engine::GameObject* other) override;
};

}  // namespace game
