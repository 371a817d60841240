#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collider2D.h"
#include "game/living/HumanoidBehaviour.h"

namespace game {

// A humanoid's greeting: when another humanoid comes close it waves and says hello, and
// the other one answers a moment later. The two leave each other alone for a while after.
class HelloTrigger : public engine::Behaviour {
 public:
  static constexpr float kCooldownSeconds = 1.0f;
  static constexpr float kWaveSeconds = 0.5f;
  static constexpr float kIgnoreSeconds = 15.0f;
  static constexpr float kPitchSeconds = 0.62f;

  bool isActive = false;
  engine::Ref<HumanoidBehaviour> humanoidBehaviour;
  int32_t helloAnimationID = 11;
  std::vector<engine::AudioClip::Ptr> helloSounds;
  std::vector<engine::Ref<HumanoidBehaviour>> ignoredHumanoids;
  bool isCooldown = false;
  engine::Ref<engine::AudioSource> audioSource;

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  void PlayHelloSound();
  engine::Routine Answer();

 private:
  void Wave(HumanoidBehaviour* humanoid);
};

}  // namespace game
