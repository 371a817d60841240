/*
 * Wraps a texture that starts fully clear, lets shaders write pixels into it, and uploads it when
 * a sprite is made. The noise functions hold no state: they hash coordinates and a seed, so
 * painting order doesn't affect them.
 */
#include "content/sprites/Painter.h"

#include <cmath>

#include "engine/base/Log.h"

namespace content {

std::unique_ptr<Painter> Painter::Create(int width, int height) {
  auto texture = engine::Texture2D::Create(width, height);
  if (!texture) {
    engine::Log::Error("Painter: " + texture.error());
    return nullptr;
  }
  (*texture)->SetFilterMode(engine::FilterMode::Point);
  // Paint skips transparent results, so pixels it never writes depend on this clearing.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) (*texture)->SetPixel(x, y, engine::Color::clear());
  return std::unique_ptr<Painter>(new Painter(*texture, width, height));
}

void Painter::Paint(const Shader& shade) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      engine::Color c = shade(x, y);
      // Skipping clear pixels lets a second Paint layer over the first; visible pixels replace
      // what was there without blending.
      if (c.a > 0) texture_->SetPixel(x, y, c);
    }
}

std::shared_ptr<engine::Sprite> Painter::ToSprite(float pixelsPerUnit, engine::Vec2 pivot, engine::Vec4 border) {
  texture_->Apply(false);
  return engine::Sprite::Create(texture_, {0, 0, float(width_), float(height_)}, pivot, pixelsPerUnit, border);
}

float Painter::Noise(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps, so negative coordinates hash as well as positive ones.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

float Painter::SmoothNoise(float x, float y, float cell, uint32_t seed) {
  float gx = x / cell, gy = y / cell;
  // Floor, unlike a plain cast, keeps cells continuous below zero: -0.5 belongs to cell -1 with
  // fraction 0.5.
  int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
  float fx = gx - x0, fy = gy - y0;
  // Easing flattens the slope at cell borders, hiding the lattice; a fraction of 0.25 becomes
  // about 0.156. The cell size must not be zero.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = Noise(x0, y0, seed), b = Noise(x0 + 1, y0, seed);
  float c = Noise(x0, y0 + 1, seed), d = Noise(x0 + 1, y0 + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

}  // namespace content
