#pragma once
#include "engine/anim/AnimationCurve.h"

namespace engine {

enum class CurveMode { Constant, TwoConstants, Curve, TwoCurves };

// A particle value: one constant, a random pick between two, or a curve (or a random
// blend of two curves) over a particle's life or a system's cycle, times a multiplier.
struct MinMaxCurve {
  CurveMode mode = CurveMode::Constant;
  float constantMin = 0.0f;
  float constantMax = 0.0f;  // the constant of Constant mode
  AnimationCurve curveMin;
  AnimationCurve curveMax;  // the curve of Curve mode
  float curveMultiplier = 1.0f;

  MinMaxCurve() = default;
  MinMaxCurve(float constant) : constantMax(constant) {}  // NOLINT: a plain number is a constant
  MinMaxCurve(float min, float max) : mode(CurveMode::TwoConstants), constantMin(min), constantMax(max) {}
  MinMaxCurve(float multiplier, AnimationCurve curve)
      : mode(CurveMode::Curve), curveMax(std::move(curve)), curveMultiplier(multiplier) {}

  float constant() const { return constantMax; }
  // `time` runs 0..1; `pick` (0..1) chooses between the two constants or curves.
  float Evaluate(float time, float pick = 1.0f) const {
    switch (mode) {
      case CurveMode::Constant: return constantMax;
      case CurveMode::TwoConstants: return constantMin + (constantMax - constantMin) * pick;
      case CurveMode::Curve: return curveMax.Evaluate(time) * curveMultiplier;
      case CurveMode::TwoCurves: {
        float a = curveMin.Evaluate(time), b = curveMax.Evaluate(time);
        return (a + (b - a) * pick) * curveMultiplier;
      }
    }
    return 0.0f;
  }
};

}  // namespace engine
