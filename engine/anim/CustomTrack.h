#pragma once
#include "engine/anim/TimelineTrack.h"

namespace engine {

// A track of PlayableBehaviour clips. The default mix hands each clip its own input;
// a track that mixes its clips itself (a weighted average, say) overrides Evaluate.
class CustomTrack : public TimelineTrack {
 public:
  void Evaluate(Object* binding, const std::vector<ClipInput>& inputs, double time) override;
};

}  // namespace engine
