#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/items/weapons/WeaponBehaviour.h"

namespace engine {
class ComponentType;
}

namespace game {

// Drives a firearm as a minigun: switched on, it spins up and fires on a fixed rhythm
// until switched off, and smokes after a long burst.
class MinigunBehaviour : public engine::Behaviour {
 public:
  static constexpr const char* kRotating = "_IsRotating";

  engine::Ref<WeaponBehaviour> weaponBehaviour;
  engine::Ref<engine::SpriteRenderer> rotatingSpriteRenderer;
  float shootCooldown = 0.05f;
  engine::AudioClip::Ptr windup, shooting, windown;
  engine::Ref<engine::ParticleSystem> smokeParticle;
  int32_t shootsToSmoke = 250;
  int32_t currentShoot = 0;
  bool isEnabled = false;
  engine::Ref<engine::AudioSource> audioSource;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;

  void Interact();
  engine::Routine Shoot();

 private:
  void SetRotating(float value);
  engine::Coroutine firing_;
};

}  // namespace game
