/*
 * Passes each clip's input to that clip's behaviour, including inputs of weight 0.
 */
#include "engine/anim/CustomTrack.h"

#include "engine/anim/PlayableBehaviour.h"

namespace engine {

void CustomTrack::Evaluate(Object* binding, const std::vector<ClipInput>& inputs, double time) {
  for (auto& in : inputs)
    if (in.clip->behaviour) in.clip->behaviour->ProcessFrame(in, binding);
}

}  // namespace engine
