#pragma once
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/PlayableBehaviour.h"

namespace game {

// A shockwave clip's value over its span: a straight line from startValue to endValue,
// or the curve when useCurve.
class ShockWaveDistanceClipBehaviour : public engine::PlayableBehaviour {
 public:
  bool useCurve = false;
  engine::AnimationCurve curve;
  float startValue = -1.0f;
  float endValue = 2.0f;

  // The value at normalised time t01, clamped to [0, 1].
  float Evaluate01(float t01) const;
};

}  // namespace game
