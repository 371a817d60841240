#pragma once
#include <limits>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving it; infinite makes the segment a step
};

// What a curve does outside its first and last key.
enum class WrapMode { Clamp, Loop, PingPong };

// A 1D curve through keys with tangents: cubic Hermite segments between keys.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line; an ease-in-out (flat tangents at both ends).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // 0 for an empty curve; the value of the only key for a one-key curve.
  float Evaluate(float time) const;

  // Keeps the keys ordered by time; returns the index of the new key.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

  static constexpr float kStepped = std::numeric_limits<float>::infinity();

 private:
  float WrapTime(float time) const;
  float EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) const;
  std::vector<Keyframe> keys_;
};

}  // namespace engine
