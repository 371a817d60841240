/*
 * Paints the ground and soil tiles pixel by pixel and keeps each in a function-local static, so a
 * failed Painter::Create is also remembered as null and not retried.
 */
#include "content/sprites/SceneSprites.h"

#include "content/sprites/Painter.h"

namespace content {

std::shared_ptr<engine::Sprite> GroundSprite() {
  static std::shared_ptr<engine::Sprite> sprite = []() -> std::shared_ptr<engine::Sprite> {
    auto painter = Painter::Create(16, 32);
    if (!painter) return nullptr;
    painter->Paint([](int x, int y) {
      // Seed 31 and the soil colour match SoilSprite, so both tiles share one grain.
      float n = 0.9f + 0.2f * Painter::Noise(x, y, 31);
      // Rows count upwards: 28 to 31 are grass, and 27 is its darker lower edge.
      if (y == 27) return Painter::Shade({0.3f, 0.46f, 0.25f}, n);
      if (y >= 28) return Painter::Shade({0.36f, 0.56f, 0.3f}, n);
      return Painter::Shade({0.42f, 0.34f, 0.26f}, n);
    });
    return painter->ToSprite(16.0f);
  }();
  return sprite;
}

std::shared_ptr<engine::Sprite> SoilSprite() {
  static std::shared_ptr<engine::Sprite> sprite = []() -> std::shared_ptr<engine::Sprite> {
    auto painter = Painter::Create(64, 64);
    if (!painter) return nullptr;
    painter->Paint([](int x, int y) {
      return Painter::Shade({0.42f, 0.34f, 0.26f}, 0.9f + 0.2f * Painter::Noise(x, y, 31));
    });
    return painter->ToSprite(16.0f);
  }();
  return sprite;
}

}  // namespace content
