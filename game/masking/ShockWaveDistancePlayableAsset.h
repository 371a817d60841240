#pragma once
#include <memory>

#include "engine/anim/AnimationCurve.h"
#include "game/masking/ShockWaveDistanceClipBehaviour.h"

namespace game {

// The settings of one shockwave clip on a timeline; its playable is a clip behaviour
// holding a copy of them.
struct ShockWaveDistancePlayableAsset {
  bool useCurve = false;
  engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, -1.0f, 1.0f, 2.0f);
  float startValue = -1.0f;
  float endValue = 2.0f;

  std::shared_ptr<ShockWaveDistanceClipBehaviour> CreatePlayable() const;
};

}  // namespace game
