#pragma once

namespace engine {

enum class EaseType {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
};

// The eased progress of t in [0, 1] (clamped); 0 maps to 0 and 1 to 1. The back curves
// overshoot: InBack dips below 0 near the start, OutBack passes 1 near the end.
float Ease(EaseType type, float t);

}  // namespace engine
