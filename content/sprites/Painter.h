#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace content {

// Paints a readable texture pixel by pixel, row 0 at the bottom, and turns it into a
// sprite. Everything it draws is a pure function of its inputs, so a painted sprite is
// the same on every run and every machine.
class Painter {
 public:
  using Shader = std::function<engine::Color(int x, int y)>;

  // A clear texture; null (with the texture's error logged) when the size is refused.
  static std::unique_ptr<Painter> Create(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Writes shade(x, y) over every pixel for which it returns a colour with alpha > 0.
  void Paint(const Shader& shade);
  void Set(int x, int y, engine::Color c) { texture_->SetPixel(x, y, c); }
  engine::Color Get(int x, int y) const { return texture_->GetPixel(x, y); }

  // Uploads and wraps the whole texture; the pixels stay readable for outline tracing.
  // The border (left, bottom, right, top, in pixels) is what nine-slice drawing keeps.
  std::shared_ptr<engine::Sprite> ToSprite(float pixelsPerUnit, engine::Vec2 pivot = {0.5f, 0.5f},
                                           engine::Vec4 border = {});

  // The colour brightened or darkened by `brightness`, its alpha kept.
  static engine::Color Shade(engine::Color c, float brightness) {
    return {c.r * brightness, c.g * brightness, c.b * brightness, c.a};
  }
  // A stable value in [0, 1) for a pixel and a seed: the grain, speckle and scratches.
  static float Noise(int x, int y, uint32_t seed);
  // The same, smooth across pixels (value noise over a `cell`-pixel lattice).
  static float SmoothNoise(float x, float y, float cell, uint32_t seed);

 private:
  Painter(std::shared_ptr<engine::Texture2D> texture, int width, int height)
      : texture_(std::move(texture)), width_(width), height_(height) {}

  std::shared_ptr<engine::Texture2D> texture_;
  int width_;
  int height_;
};

}  // namespace content
