#pragma once
#include "engine/anim/TimelineTrack.h"

namespace engine {

// Keeps its bound game object (or the object of a bound component) active while the
// time lies in one of its clips and inactive outside them.
class ActivationTrack : public TimelineTrack {
 public:
  void Evaluate(Object* binding, const std::vector<ClipInput>& inputs, double time) override;
};

}  // namespace engine
