/*
 * Keeps clips sorted by start and turns a time into one input per clip. The inputs point into the
 * clip vector, so adding a clip invalidates them.
 */
#include "engine/anim/TimelineTrack.h"

#include <algorithm>
#include <cmath>

namespace engine {

TimelineClip& TimelineTrack::AddClip(TimelineClip clip) {
  // Written as a negated comparison so that NaN also ends up as 0.
  if (!(clip.duration > 0.0) || !std::isfinite(clip.duration)) clip.duration = 0.0;
  clip.easeIn = std::clamp(std::isfinite(clip.easeIn) ? clip.easeIn : 0.0, 0.0, clip.duration);
  clip.easeOut = std::clamp(std::isfinite(clip.easeOut) ? clip.easeOut : 0.0, 0.0, clip.duration);
  // A clip goes after those with the same start, so equal starts keep the order in which they were
  // added.
  auto it = std::upper_bound(clips_.begin(), clips_.end(), clip.start,
                             [](double s, const TimelineClip& c) { return s < c.start; });
  return *clips_.insert(it, std::move(clip));
}

double TimelineTrack::end() const {
  double e = 0.0;
  for (auto& c : clips_) e = std::max(e, c.end());
  return e;
}

std::vector<ClipInput> TimelineTrack::Inputs(double time) const {
  std::vector<ClipInput> inputs;
  inputs.reserve(clips_.size());
  for (size_t i = 0; i < clips_.size(); ++i) inputs.push_back(InputOf(i, time));
  return inputs;
}

ClipInput TimelineTrack::InputOf(size_t index, double time) const {
  const TimelineClip& c = clips_[index];
  ClipInput in;
  in.clip = &c;
  in.duration = c.duration * c.timeScale;
  auto weightAt = [&c](double t) {
    double w = 1.0;
    // The smaller ramp wins: in a clip from 0 to 4 with easeIn 2 and easeOut 4, time 1 gives
    // min(0.5, 0.75) = 0.5.
    if (c.easeIn > 0.0) w = std::min(w, (t - c.start) / c.easeIn);
    if (c.easeOut > 0.0) w = std::min(w, (c.end() - t) / c.easeOut);
    return static_cast<float>(std::clamp(w, 0.0, 1.0));
  };
  // The end is exclusive, so where two clips meet only the later one is active.
  if (time >= c.start && time < c.end()) {
    in.weight = weightAt(time);
    in.localTime = c.clipIn + (time - c.start) * c.timeScale;
    return in;
  }
  // Hold reaches only into the gap before the neighbouring clip.
  bool before = time < c.start;
  if (before && c.preExtrapolation == ClipExtrapolation::Hold && index == 0) {
    in.weight = weightAt(c.start);
    in.localTime = c.clipIn;
  } else if (!before && c.postExtrapolation == ClipExtrapolation::Hold &&
             (index + 1 == clips_.size() || time < clips_[index + 1].start)) {
    // A clip with an ease-out has already faded to 0, and holding must not bring it back.
    in.weight = c.easeOut > 0.0 ? 0.0f : weightAt(c.end() - 1e-9);
    in.localTime = c.clipIn + in.duration;
  }
  return in;
}

}  // namespace engine
