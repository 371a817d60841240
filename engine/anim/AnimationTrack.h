#pragma once
#include "engine/anim/TimelineTrack.h"

namespace engine {

// Samples its clips' animations on the bound game object (or the object of a bound
// component, such as an Animator); where clips overlap the heavier one is sampled.
class AnimationTrack : public TimelineTrack {
 public:
  void Evaluate(Object* binding, const std::vector<ClipInput>& inputs, double time) override;
};

}  // namespace engine
