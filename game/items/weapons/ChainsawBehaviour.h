/*
 * Keeps the saw's tuning values next to its running state. The blade's joints, edge and threshold
 * belong to sharpBehaviour, and most of the cutting does nothing without it.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/MaterialType.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/SharpBehaviour.h"

namespace engine {
class ComponentType;
}

namespace game {

// A saw blade: while its motor runs it bites at any speed, cuts through the joints of
// the body parts it is stuck in, sprays sparks or chips where its edge touches, and
// scrolls its chain.
class ChainsawBehaviour : public engine::Behaviour {
 public:
  // Pairs a material with its effect for editing as a list; Awake copies the pairs into
  // particleMap for lookup.
  struct ColidingParticle {
    MaterialType material = MaterialType::Other;
    engine::Ref<engine::ParticleSystem> particle;
  };

  std::vector<ColidingParticle> colidingParticles;
  engine::Ref<engine::ParticleSystem> fleshParticle;
  bool isEnabled = false;
  float currentChainSpeed = 0;
  // Only x moves, by the chain speed times the frame time.
  engine::Vec2 chainOffset;
  float chainSpeed = 1;
  // Rates for closing the gap to the target speed, not units per second; higher values settle
  // sooner.
  float acceleration = 2;
  float deceleration = 2;
  // Must name a vector property of the chain's material.
  std::string chainParameter = "_Offset";
  engine::Ref<engine::LineRenderer> chainRenderer;
  float particleEdgeRadius = 0.5f;
  float jointsDamage = 200;
  engine::Ref<SharpBehaviour> sharpBehaviour;
  // The blade's threshold while the motor runs; startThreshold is what it returns to afterwards.
  float workingThreshold = 0;
  float startThreshold = 0;
  // Objects touching the running blade, each held once.
  std::vector<engine::Ref<PhysicalBehaviour>> collidingObjects;
  std::map<MaterialType, engine::Ref<engine::ParticleSystem>> particleMap;
  engine::AudioClip::Ptr startSound, loopSound, stopSound;
  engine::Ref<engine::AudioSource> audioSource;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::Collision2D& collision) override;

  void Interact();
  engine::Routine LoopSound();
  void DamageConnections();
  void DisableParticles();
  void HandleParticles(MaterialType materialType, bool isEntering);
  void TryGetAudioSource();
  void SetSharpJoints(bool value);
  void DisableJointsIfGrabbed();

 private:
  bool IsBladeContact(const engine::Collision2D& collision) const;
  // The pending or finished LoopSound, kept so that Interact can stop it.
  engine::Coroutine loopRoutine_;
};

}  // namespace game
