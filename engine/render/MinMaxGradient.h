#pragma once
#include "engine/render/Gradient.h"

namespace engine {

enum class GradientPickMode { Color, TwoColors, Gradient, TwoGradients };

// A particle colour: one colour, a random blend between two, or a gradient (or a
// random blend of two) over a particle's life.
struct MinMaxGradient {
  GradientPickMode mode = GradientPickMode::Color;
  Color colorMin = Color::white();
  Color colorMax = Color::white();  // the colour of Color mode
  Gradient gradientMin;
  Gradient gradientMax;  // the gradient of Gradient mode

  MinMaxGradient() = default;
  MinMaxGradient(Color c) : colorMax(c) {}  // NOLINT: a plain colour is a constant
  MinMaxGradient(Color min, Color max) : mode(GradientPickMode::TwoColors), colorMin(min), colorMax(max) {}
  MinMaxGradient(Gradient g) : mode(GradientPickMode::Gradient), gradientMax(std::move(g)) {}  // NOLINT

  Color color() const { return colorMax; }
  Color Evaluate(float time, float pick = 1.0f) const {
    switch (mode) {
      case GradientPickMode::Color: return colorMax;
      case GradientPickMode::TwoColors: return Color::Lerp(colorMin, colorMax, pick);
      case GradientPickMode::Gradient: return gradientMax.Evaluate(time);
      case GradientPickMode::TwoGradients:
        return Color::Lerp(gradientMin.Evaluate(time), gradientMax.Evaluate(time), pick);
    }
    return Color::white();
  }
};

}  // namespace engine
