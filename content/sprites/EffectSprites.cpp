/*
 * Repaints a sprite's pixels as dark soot with scattered embers and remembers the result under the
 * source sprite's address. Unreadable sources are turned away before the cache is consulted, and a
 * failed painter is not cached, so a later call tries again.
 */
#include "content/sprites/EffectSprites.h"

#include <map>

#include "content/sprites/Painter.h"
#include "engine/render/Texture2D.h"

namespace content {

namespace {
constexpr float kSoot = 0.22f;
constexpr float kEmberChance = 0.97f;
constexpr uint32_t kSeed = 71;
}  // namespace

std::shared_ptr<engine::Sprite> CharredSprite(const std::shared_ptr<engine::Sprite>& sprite) {
  // The source is kept with its picture, so a freed sprite's address never finds another's.
  static std::map<const engine::Sprite*, std::pair<std::shared_ptr<engine::Sprite>, std::shared_ptr<engine::Sprite>>>
      cache;
  if (!sprite || !sprite->texture() || !sprite->texture()->isReadable()) return nullptr;
  if (auto it = cache.find(sprite.get()); it != cache.end()) return it->second.second;
  // The sprite may cover only part of its texture, so reads are offset by the rect's corner while
  // painting starts at zero.
  engine::Rect r = sprite->rect();
  int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
  auto painter = Painter::Create(static_cast<int>(r.width), static_cast<int>(r.height));
  if (!painter) return nullptr;
  const engine::Texture2D& source = *sprite->texture();
  painter->Paint([&](int x, int y) {
    engine::Color c = source.GetPixel(x0 + x, y0 + y);
    if (c.a <= 0) return engine::Color::clear();
    float grey = (c.r + c.g + c.b) / 3.0f;
    // Bright source pixels stay slightly lighter than dark ones. Grey 0.5 with noise 0.5 gives
    // exactly kSoot, 0.22.
    float shade = kSoot * (0.6f + 0.8f * grey) * (0.8f + 0.4f * Painter::SmoothNoise(x, y, 3.0f, kSeed));
    // About 3% of pixels become embers. They keep the source alpha, as soot does, so the outline
    // is unchanged.
    if (Painter::Noise(x, y, kSeed) > kEmberChance) return engine::Color{0.55f, 0.18f, 0.05f, c.a};
    return engine::Color{shade, shade * 0.92f, shade * 0.85f, c.a};
  });
  auto charred = painter->ToSprite(sprite->pixelsPerUnit(), sprite->normalizedPivot());
  cache[sprite.get()] = {sprite, charred};
  return charred;
}

}  // namespace content
