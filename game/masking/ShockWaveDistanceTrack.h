#pragma once
#include "engine/anim/TimelineTrack.h"
#include "game/masking/ShockWaveDistanceMixerBehaviour.h"

namespace game {

// A timeline track of shockwave clips bound to a ShockWaveShaderDriver; its clips carry
// ShockWaveDistanceClipBehaviours (see ShockWaveDistancePlayableAsset).
class ShockWaveDistanceTrack : public engine::TimelineTrack {
 public:
  void Evaluate(engine::Object* binding, const std::vector<engine::ClipInput>& inputs, double time) override;

 private:
  ShockWaveDistanceMixerBehaviour mixer_;
};

}  // namespace game
