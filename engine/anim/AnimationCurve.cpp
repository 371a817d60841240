/*
 * Builds keyframe curves and evaluates them at a given time. The constructor and AddKey keep the
 * keys ordered by time, which Evaluate's binary search depends on. Evaluate first brings the time
 * into the key range through the wrap modes, then finds the two keys around it and blends them as
 * one cubic segment.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Stable, so keys sharing a time stay in the order given; AddKey likewise inserts after its
  // equals.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Equal times would make the slope below divide by zero.
  if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart}});
  float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart}});
  return AnimationCurve({{timeStart, valueStart}, {timeEnd, valueEnd}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve({{timeStart, value}, {timeEnd, value}});
}

int AnimationCurve::AddKey(Keyframe key) {
  auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  return static_cast<int>(keys_.insert(it, key) - keys_.begin());
}

float AnimationCurve::WrapTime(float time) const {
  float start = startTime(), end = endTime(), span = end - start;
  bool before = time < start;
  if ((!before && time <= end) || span <= 0.0f) return Mathf::Clamp(time, start, end);
  switch (before ? preWrapMode : postWrapMode) {
    case WrapMode::Loop: return start + Mathf::Repeat(time - start, span);
    case WrapMode::PingPong: return start + Mathf::PingPong(time - start, span);
    case WrapMode::Clamp: break;
  }
  return before ? start : end;
}

float AnimationCurve::EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) const {
  float dt = b.time - a.time;
  // An infinite tangent on either side holds a's value until b's time; in the formula it would
  // yield NaN at s = 0.
  if (dt <= 0.0f || !std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float s = (time - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  // With flat tangents, values 0 and 10 and s = 0.25, h01 is 0.15625 and the result 1.5625.
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1 || !std::isfinite(time)) return keys_.front().value;
  time = WrapTime(time);
  // Finds the first key strictly later, so a time exactly on a key uses the segment leaving it.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  if (next == keys_.end()) return keys_.back().value;
  if (next == keys_.begin()) return keys_.front().value;
  return EvaluateSegment(*(next - 1), *next, time);
}

}  // namespace engine
