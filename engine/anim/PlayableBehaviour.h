#pragma once
#include "engine/anim/TimelineClip.h"

namespace engine {

class Object;

// The logic of a custom track's clip: called at every evaluation of the timeline with
// the clip's weight and local time (weight 0 outside the clip) and the track's binding
// (which may be null).
class PlayableBehaviour {
 public:
  virtual ~PlayableBehaviour() = default;
  virtual void ProcessFrame(const ClipInput& input, Object* binding) {}
};

}  // namespace engine
