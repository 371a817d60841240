/*
 * Holds the settings of a launcher whose shot strength comes from a separate parameter component,
 * together with the cooldown flag that blocks repeated shots.
 */
#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ParameterBehaviour.h"

namespace engine {
class ComponentType;
}

namespace game {

// Lobs a shell with the force set in its number parameter, give or take its spread, and
// kicks back.
class MortarBehaviour : public engine::Behaviour {
 public:
  // True fires along the right axis, false along up.
  bool directionRight = false;
  // Its _float is the base force; without this component the base is 0.
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  engine::AudioClip::Ptr interactSound;
  engine::Ref<engine::ParticleSystem> particle;
  engine::Ref<engine::GameObject> minePrefab;
  // Where the shell appears and how it is turned; if unset, the mortar's own transform serves.
  engine::Ref<engine::Transform> minePosition;
  float spawnSpread = 0;
  // In units of force, unlike spawnSpread, which is a distance.
  float spread = 500;
  int32_t recoilForce = 50;
  float cooldownTime = 0.25f;
  // The mortar's own colliders, which ignore one another from Start on.
  std::vector<engine::Ref<engine::Collider2D>> objectParts;
  // Colliders that a fired projectile passes through, set anew for each shell.
  std::vector<engine::Ref<engine::Collider2D>> collidersToIgnore;
  engine::Ref<engine::Rigidbody2D> mortarRigidbody;
  bool isCooldown = false;
  engine::Ref<engine::AudioSource> audioSource;

  static void Reflect(engine::ComponentType& t);
  void Start() override;

  void Interact();
  engine::Routine Cooldown();

 private:
  void Fire(engine::GameObject* shell);
};

}  // namespace game
