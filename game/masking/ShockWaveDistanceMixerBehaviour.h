#pragma once
#include <vector>

#include "engine/anim/TimelineClip.h"

namespace engine {
class Object;
}

namespace game {

// Mixes a shockwave track's clips into one wave distance: the weighted average of the
// clips' values, or the driver's current distance when no clip weighs anything.
class ShockWaveDistanceMixerBehaviour {
 public:
  static constexpr double kMinDuration = 1e-7;
  static constexpr float kMinWeight = 0.000001f;

  // Does nothing unless the binding is a ShockWaveShaderDriver.
  void ProcessFrame(const std::vector<engine::ClipInput>& inputs, engine::Object* binding) const;
};

}  // namespace game
