#pragma once
#include <cstdint>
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

class AnimationClip;

// What one animator remembers between samples of a clip: the objects its paths led to and
// the values it wrote, so that a pose held still costs no path lookups and no writes. A
// copy starts empty, since a copied animator animates other objects.
class ClipSampleCache {
 public:
  ClipSampleCache() = default;
  ClipSampleCache(const ClipSampleCache&) {}
  ClipSampleCache& operator=(const ClipSampleCache&) {
    Reset();
    return *this;
  }
  void Reset() {
    clip_ = nullptr;
    slots_.clear();
  }

 private:
  friend class AnimationClip;
  struct Slot {
    GameObject* target = nullptr;  // safe while the root's hierarchy version holds
    Transform* transform = nullptr;  // the target's
    float value = 0.0f;
    uint64_t stamp = 0;  // the target transform's change stamp after the last write
    bool written = false;
  };
  const AnimationClip* clip_ = nullptr;
  const GameObject* root_ = nullptr;
  uint64_t revision_ = 0;
  uint64_t hierarchy_ = 0;
  std::vector<Slot> slots_;
  // Whether a sample whose values are those of the last one may skip the targets while no
  // target has moved since: every channel writes a transform and nothing else.
  bool transformsOnly_ = false;
  // Every curve gives one value at all times (none has two keys).
  bool steady_ = false;
  bool sampled_ = false;
  float at_ = 0.0f;  // the clip time of the last sample
  uint32_t watched_ = 0;  // the root's count of watched changes after the last sample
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
  // The same, for an animator that samples the clip again and again: a transform value is
  // written only when it differs from the last one written or something else moved the
  // transform since.
  void Sample(GameObject& root, double time, ClipSampleCache& cache) const;
  // Calls the events met on the way from `from` (excluded) to `to` (included), in
  // seconds since the clip started playing; a looping clip meets its events every cycle.
  void FireEvents(GameObject& root, double from, double to) const;

 private:
  struct Binding {
    AnimatedProperty property;
    AnimationCurve curve;
  };
  void Fire(GameObject& root, const AnimationEvent& event) const;
  double ClipTime(double time) const;
  void Resolve(GameObject& root, ClipSampleCache& cache) const;
  bool StillResolved(const GameObject& root, const ClipSampleCache& cache) const;
  bool HeldStill(const GameObject& root, const ClipSampleCache& cache, float at) const;
  std::vector<Binding> bindings_;
  uint64_t revision_ = 0;  // moves on whenever the bindings change
  std::vector<AnimationEvent> events_;
};

}  // namespace engine
