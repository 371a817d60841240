#pragma once
#include <vector>

#include "engine/base/Color.h"

namespace engine {

struct GradientColorKey {
  Color color;
  float time = 0.0f;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

enum class GradientMode { Blend, Fixed };

// Colour over 0..1 from separate colour and alpha keys. Blend interpolates between
// neighbouring keys; Fixed holds each key's value until the next key's time.
class Gradient {
 public:
  Gradient() = default;
  static Gradient Constant(Color c);
  static Gradient TwoColors(Color start, Color end);

  // Keys are kept ordered by time and clamped into 0..1; at most kMaxKeys of each.
  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  const std::vector<GradientColorKey>& colorKeys() const { return colors_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas_; }

  // White with no keys; the first or last key's value outside them.
  Color Evaluate(float time) const;

  GradientMode mode = GradientMode::Blend;
  static constexpr size_t kMaxKeys = 8;

 private:
  std::vector<GradientColorKey> colors_{{Color::white(), 0.0f}, {Color::white(), 1.0f}};
  std::vector<GradientAlphaKey> alphas_{{1.0f, 0.0f}, {1.0f, 1.0f}};
};

}  // namespace engine
