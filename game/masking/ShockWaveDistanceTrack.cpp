/*
 * Forwards to the mixer, which works from each clip's local time, not the track's.
 */
#include "game/masking/ShockWaveDistanceTrack.h"

namespace game {

void ShockWaveDistanceTrack::Evaluate(engine::Object* binding, const std::vector<engine::ClipInput>& inputs,
                                      double time) {
  mixer_.ProcessFrame(inputs, binding);
}

}  // namespace game
