#include "content/sprites/BackdropSprite.h"

#include <cmath>

#include "content/sprites/Painter.h"

namespace content {

namespace {
constexpr int kWidth = 128, kHeight = 64;
constexpr float kTwoPi = 6.2831853f;

// Ridge heights in pixels from sine waves whose periods divide the tile width, so tiles
// meet without a seam.
float Ridge(int x, float base, float a1, int k1, float a2, int k2, float phase) {
  float u = x / static_cast<float>(kWidth);
  return base + a1 * std::sin(kTwoPi * k1 * u + phase) + a2 * std::sin(kTwoPi * k2 * u + 2 * phase);
}

engine::Color Backdrop(int x, int y) {
  float fy = static_cast<float>(y);
  if (fy < Ridge(x, 18, 5, 2, 2, 5, 0.7f)) return {0.42f, 0.55f, 0.45f, 1};
  if (fy < Ridge(x, 28, 7, 1, 3, 3, 2.1f)) return {0.55f, 0.66f, 0.64f, 1};
  if (fy < Ridge(x, 36, 6, 3, 2, 4, 4.0f)) return {0.66f, 0.75f, 0.8f, 1};
  return engine::Color::clear();  // the camera's sky colour shows through
}
}  // namespace

std::shared_ptr<engine::Sprite> BackdropSprite() {
  static std::shared_ptr<engine::Sprite> sprite = []() -> std::shared_ptr<engine::Sprite> {
    auto painter = Painter::Create(kWidth, kHeight);
    if (!painter) return nullptr;
    painter->Paint(Backdrop);
    return painter->ToSprite(16.0f, {0.5f, 0.0f});
  }();
  return sprite;
}

}  // namespace content
