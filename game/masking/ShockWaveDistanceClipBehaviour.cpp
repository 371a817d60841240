/*
 * Clamps the time, then reads the curve or, when that has no keys, the straight line.
 */
#include "game/masking/ShockWaveDistanceClipBehaviour.h"

#include <algorithm>

namespace game {

float ShockWaveDistanceClipBehaviour::Evaluate01(float t01) const {
  float t = std::clamp(t01, 0.0f, 1.0f);
  if (useCurve && curve.length() > 0) return curve.Evaluate(t);
  return startValue + t * (endValue - startValue);
}

}  // namespace game
