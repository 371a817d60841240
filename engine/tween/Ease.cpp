/*
 * Turns linear progress into eased progress. The power curves are written once as ease-in
 * functions; Out mirrors them and InOut joins a half-size copy of each form, while the sine and
 * back curves have formulas of their own.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/base/Mathf.h"

namespace engine {

namespace {
// The usual back overshoot: about 10% past the end value.
constexpr float kBackOvershoot = 1.70158f;

// With Quad, 0.25 gives 0.125 and 0.75 gives 0.875.
float InOut(float t, float (*in)(float)) { return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f; }
float Quad(float t) { return t * t; }
float Cubic(float t) { return t * t * t; }
float Out(float t, float (*in)(float)) { return 1.0f - in(1.0f - t); }
}  // namespace

float Ease(EaseType type, float t) {
  t = Mathf::Clamp01(t);
  switch (type) {
    case EaseType::Linear: return t;
    case EaseType::InQuad: return Quad(t);
    case EaseType::OutQuad: return Out(t, Quad);
    case EaseType::InOutQuad: return InOut(t, Quad);
    case EaseType::InCubic: return Cubic(t);
    case EaseType::OutCubic: return Out(t, Cubic);
    case EaseType::InOutCubic: return InOut(t, Cubic);
    case EaseType::InSine: return 1.0f - std::cos(t * Mathf::PI * 0.5f);
    case EaseType::OutSine: return std::sin(t * Mathf::PI * 0.5f);
    case EaseType::InOutSine: return 0.5f * (1.0f - std::cos(t * Mathf::PI));
    case EaseType::InBack: return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
    case EaseType::OutBack: {
      // u runs from -1 to 0, which makes this InBack mirrored: t 0.5 gives about 1.088.
      float u = t - 1.0f;
      return 1.0f + u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot);
    }
  }
  // Reached only by a value outside the enumerators, which then acts as Linear.
  return t;
}

}  // namespace engine
