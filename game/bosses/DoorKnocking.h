#pragma once
#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"

namespace game {

// Knocking behind a door at random intervals; silent while disabled, its timer going on.
class DoorKnocking : public engine::Behaviour {
 public:
  std::vector<engine::AudioClip::Ptr> sounds;
  engine::Ref<engine::AudioSource> audioSource;
  std::array<float, 2> cooldown{0, 0};

  void Awake() override;

 private:
  void Schedule();
};

}  // namespace game
