/*
 * Builds a new behaviour on each call, so later edits to the asset do not reach existing
 * playables.
 */
#include "game/masking/ShockWaveDistancePlayableAsset.h"

namespace game {

std::shared_ptr<ShockWaveDistanceClipBehaviour> ShockWaveDistancePlayableAsset::CreatePlayable() const {
  auto b = std::make_shared<ShockWaveDistanceClipBehaviour>();
  b->useCurve = useCurve;
  b->curve = curve;
  b->startValue = startValue;
  b->endValue = endValue;
  return b;
}

}  // namespace game
