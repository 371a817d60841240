#pragma once
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// Sets its canvas's scale factor: a constant, or the screen's size against a reference
// resolution. Matching blends the width and height ratios in log space, so halving one
// and doubling the other cancel out at a match of 0.5.
class CanvasScaler : public Behaviour {
 public:
  static constexpr const char* kTypeName = "CanvasScaler";
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  Vec2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  // 0 follows the width, 1 the height

  float ComputeScale(Vec2 screen) const;
  // Writes the scale into the canvas; the canvas calls it when it sizes itself.
  void Apply();
};

}  // namespace engine
