/*
 * Holds the launcher's settings together with the state its coroutines share. Interact is the
 * entry point, and it reads canShoot, isCooldown and isReloading before every shot.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class ComponentType;
}

namespace game {

// Fires a rocket out of its barrel with recoil; the loaded rocket may vanish at the shot
// and fade back in, and the launcher stays silent until it has.
class RocketLauncherBehaviour : public engine::Behaviour {
 public:
  static constexpr const char* kOverallAlpha = "_OverallAlpha";

  bool canShoot = true;
  bool hasDissapearingProjectile = false;
  // Chooses where the fade is written: to the kOverallAlpha value of the material when true, to
  // the sprite's colour when false.
  bool useShaderAlpha = false;
  // Without a barrel the rocket starts at the launcher's own position.
  engine::Ref<engine::Transform> barrel;
  engine::Ref<engine::GameObject> rocketPrefab;
  engine::Ref<engine::Collider2D> _collider;
  engine::Ref<engine::ParticleSystem> _particleSystem;
  engine::Ref<engine::SpriteRenderer> loadedProjectile;
  float projectileAngleOffset = 0;
  // An impulse against the firing direction; zero or less gives no recoil.
  float recoilForce = 0;
  // In seconds. It also sets both the hidden time and the fade-in time of a disappearing
  // projectile.
  float cooldownTime = 0;
  engine::Ref<engine::Rigidbody2D> _rigidbody;
  std::vector<engine::AudioClip::Ptr> audioClips;
  engine::AudioClip::Ptr reloadSound;
  float reloadDelay = 0;
  engine::Ref<engine::Transform> _transform;
  engine::Ref<engine::AudioSource> audioSource;
  bool isCooldown = false;
  bool isReloading = false;
  // Not owned; Awake sets it only when useShaderAlpha is on and there is a loaded projectile.
  engine::Material* projectileMaterial = nullptr;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;

  void Interact();
  engine::Routine Cooldown();
  engine::Routine DisappearAndReloadProjectile();
  void SetShootAbility(bool value) { canShoot = value; }
  engine::AudioSource* GetAudioSource();

 private:
  engine::GameObject* Launch(float s);
};

}  // namespace game
