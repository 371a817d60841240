#pragma once
#include <memory>
#include <string>

namespace engine {

class AnimationClip;
class PlayableBehaviour;

// What a clip gives outside its own span: nothing, or its first / last state held
// until the neighbouring clip begins.
enum class ClipExtrapolation { None, Hold };

// A span on a track. Its weight ramps linearly from 0 to 1 over easeIn and back to 0
// over easeOut; its local time runs from clipIn at `start`, at timeScale.
struct TimelineClip {
  std::string displayName;
  double start = 0.0;
  double duration = 1.0;
  double easeIn = 0.0;
  double easeOut = 0.0;
  double clipIn = 0.0;
  double timeScale = 1.0;
  ClipExtrapolation preExtrapolation = ClipExtrapolation::None;
  ClipExtrapolation postExtrapolation = ClipExtrapolation::None;
  std::shared_ptr<PlayableBehaviour> behaviour;  // custom tracks
  std::shared_ptr<AnimationClip> animation;      // animation tracks

  double end() const { return start + duration; }
};

// One clip's share of a track at the evaluated time.
struct ClipInput {
  const TimelineClip* clip = nullptr;
  float weight = 0.0f;
  double localTime = 0.0;
  double duration = 0.0;  // the clip's span in local time
};

}  // namespace engine
