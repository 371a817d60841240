#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ParameterBehaviour.h"

namespace engine {
class ComponentType;
}

namespace game {

// Switches a flame stream and its sound; the number parameter scales the flame's reach.
class FlamethrowerBehaviur : public engine::Behaviour {
 public:
  bool isToggled = false;
  engine::Ref<engine::ParticleSystem> _particleSystem;
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  engine::AudioClip::Ptr workSound;
  engine::Ref<engine::AudioSource> audioSource;
  float lifetimeMin = 0;
  float lifetimeMax = 0;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void Start() override;

  void Interact();
  void ValidateRange();
};

}  // namespace game
