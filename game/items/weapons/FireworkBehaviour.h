/*
 * Declares the rocket's settings, the steps that launch and burst it, and the engine callbacks it
 * overrides. The firework box drives it from outside: it spawns a copy of its prefab, looks for
 * this component on the copy and calls Fire on it.
 */
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/items/weapons/BombBehaviour.h"

namespace game {

// A firework rocket: once fired it flies on its own thrust and bursts after its time, or
// on its first contact.
class FireworkBehaviour : public engine::Behaviour {
 public:
  float explosionTime = 2;
  engine::Ref<engine::ParticleSystem> launchParticle;
  engine::Ref<engine::GameObject> explosionParticle;
  int force = 100;
  engine::Ref<engine::Rigidbody2D> _rigidbody;
  engine::AudioClip::Ptr whistleClip;
  engine::AudioClip::Ptr explosionClip;
  // The firework box reads this flag right after spawning a rocket and calls Fire only while it is
  // false, so a prefab stored with true is not fired by the box.
  bool isEnabled = false;
  engine::Ref<engine::AudioSource> audioSource;
  bool fireOnStart = false;
  bool explodeOnCollision = false;
  engine::Ref<BombBehaviour> bombBehaviour;

  static void Reflect(engine::ComponentType& t);

  void Interact();
  void Fire();
  void StartExplosionTimer();
  void Explosion();

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  engine::Routine ExplosionTimer();
  bool exploded_ = false;
};

}  // namespace game
