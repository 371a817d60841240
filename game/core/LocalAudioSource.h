#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"

namespace game {

// Removes its object once its source has gone quiet, so spawned sounds clean up after
// themselves however long a caller made them (a looping one lives until stopped).
class LocalAudioSource : public engine::Behaviour {
 public:
  engine::Ref<engine::AudioSource> audioSource;

  void Awake() override;
  void Update() override;
};

}  // namespace game
