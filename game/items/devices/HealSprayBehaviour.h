#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace game {

// A spray can of medicine: each accepted activation switches its healing zone on for a
// moment, with a puff and a hiss.
class HealSprayBehaviour : public engine::Behaviour {
 public:
  // How long the healing zone stays on after a spray, seconds of game time.
  static constexpr float kTriggerTime = 0.05f;

  engine::Ref<engine::ParticleSystem> particleSystem;
  float cooldown = 0.1f;
  engine::Ref<engine::GameObject> healTrigger;
  engine::AudioClip::Ptr soundEffect;
  float nextUseTime = 0;
  engine::Ref<engine::AudioSource> audioSource;

  static void Reflect(engine::ComponentType& t);

  void Interact();
  void Use();
  void DisableTrigger();
  void GoSoundEffect();
  void EnsureAudioSource();

  void Start() override;
};

}  // namespace game
