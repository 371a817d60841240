#pragma once
#include <string>
#include <vector>

#include "engine/anim/TimelineClip.h"

namespace engine {

class Object;

// A row of clips in a timeline, bound through the director to one object.
class TimelineTrack {
 public:
  virtual ~TimelineTrack() = default;

  std::string name;
  bool muted = false;

  // Keeps clips ordered by start; returns the stored clip.
  TimelineClip& AddClip(TimelineClip clip);
  const std::vector<TimelineClip>& clips() const { return clips_; }
  double end() const;

  // Every clip's input at `time`, in clip order.
  std::vector<ClipInput> Inputs(double time) const;

  virtual void Evaluate(Object* binding, const std::vector<ClipInput>& inputs, double time) = 0;
  virtual void OnStop(Object* binding) {}

 private:
  ClipInput InputOf(size_t index, double time) const;
  std::vector<TimelineClip> clips_;
};

}  // namespace engine
