#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/object/ComponentRegistry.h"

namespace engine {

class GameObject;

// At `time` seconds into its clip, calls the operation `functionName` (registered with
// the component registry) on every component of the animated object that has one.
struct AnimationEvent {
  float time = 0.0f;
  std::string functionName;
  OpArg parameter;
};

// Curves over named properties, and events; built in code and shared between animators.
class AnimationClip {
 public:
  std::string name;
  bool loop = false;
  // Seconds; when not set (0 or less) the last key or event gives the length.
  float length = 0.0f;

  void SetCurve(AnimatedProperty property, AnimationCurve curve);
  // A curve that jumps between values: (time, value) pairs, e.g. sprite indices.
  void SetSteps(AnimatedProperty property, const std::vector<std::pair<float, float>>& steps);
  void AddEvent(AnimationEvent event);

  float GetLength() const;
  const std::vector<AnimationEvent>& events() const { return events_; }

  // Writes every curve's value at `time` (seconds, wrapped when looping, else clamped)
  // onto the objects below root. Missing paths are skipped.
  void Sample(GameObject& root, double time) const;
  // Calls the events met on the way from `from` (excluded) to `to` (included), in
  // seconds since the clip started playing; a looping clip meets its events every cycle.
  void FireEvents(GameObject& root, double from, double to) const;

 private:
  struct Binding {
    AnimatedProperty property;
    AnimationCurve curve;
  };
  void Fire(GameObject& root, const AnimationEvent& event) const;
  std::vector<Binding> bindings_;
  std::vector<AnimationEvent> events_;
};

}  // namespace engine
