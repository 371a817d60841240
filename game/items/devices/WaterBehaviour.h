#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"

namespace game {

// A body of water. So far the splash sounds it makes where something hits it.
class WaterBehaviour : public engine::Behaviour {
 public:
  std::vector<engine::AudioClip::Ptr> audioClips;

  // One of the splash sounds, at `position`; nothing without any.
  void MakeSound(engine::Vec3 position);
};

}  // namespace game
