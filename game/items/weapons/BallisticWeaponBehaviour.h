#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class ComponentType;
}

namespace game {

// A gun that fires a physical bullet object out of its barrel; the next loaded bullet
// shown on the gun fades in over the cooldown.
class BallisticWeaponBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> bullet;
  engine::Ref<engine::Transform> barrel;
  engine::Ref<engine::ParticleSystem> shootParticle;
  float force = 0;
  float cooldownTime = 0.15f;
  engine::Ref<engine::Collider2D> _collider;
  bool useSideForDirection = true;
  engine::Ref<engine::SpriteRenderer> visualProjectile;
  std::vector<engine::AudioClip::Ptr> shootClips;
  engine::Ref<engine::Transform> _transform;
  int32_t side = 1;
  bool isCooldown = false;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Animator> animator;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;

  void Shoot();
  engine::Routine Cooldown();

 private:
  void FadeInLoadedBullet();
};

}  // namespace game
