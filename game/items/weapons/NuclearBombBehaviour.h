#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collider2D.h"

namespace engine {
class ComponentType;
}

namespace game {

// The largest explosive: after its fuse a shockwave ring grows over the whole map and
// throws everything it sweeps away from the blast point, with a mushroom cloud, scorch
// decals and a long shake.
class NuclearBombBehaviour : public engine::Behaviour {
 public:
  using OnExplode = engine::BoundEvent;

  float throwForce = 250;
  float timeToExplosion = 2.5f;
  // Scale units per second, and the final scale.
  float shockwaveSpeed = 50;
  float shockwaveRadius = 500;
  engine::Ref<engine::GameObject> shockwavePrefab;
  engine::Ref<engine::GameObject> particle;
  engine::Ref<engine::GameObject> decal;
  float decalRadius = 0;
  std::vector<engine::Ref<engine::Collider2D>> colliders;
  engine::AudioClip::Ptr explosionSound;
  bool isEnabled = false;
  OnExplode onExplode;

  static void Reflect(engine::ComponentType& t);
  engine::Transform* tr() const { return transform(); }

  void Interact();
  void Explosion();

 private:
  engine::Routine Fuse();
};

}  // namespace game
