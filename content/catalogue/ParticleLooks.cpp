#include "content/catalogue/ParticleLooks.h"

#include <array>
#include <cmath>

#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/PropEffects.h"
#include "engine/base/Color.h"
#include "engine/render/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace content {

using engine::Color;
using engine::MinMaxCurve;
using engine::ParticleSystem;
using engine::Sprite;

namespace {

// A chip's outline: a convex polygon in the 8 x 8 pixels of its picture, corners anticlockwise.
using Outline = std::array<engine::Vec2, 4>;

bool Inside(const Outline& corners, float x, float y) {
  for (size_t i = 0; i < corners.size(); ++i) {
    engine::Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
    if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) < 0) return false;
  }
  return true;
}

// Uneven, pointed shapes, so no chip reads as a square at any angle; the upper facet is lit.
std::shared_ptr<Sprite> ChipSprite(const Outline& corners) {
  return PaintItemSprite(8, 8, [corners](int x, int y) -> Color {
    float cx = x + 0.5f, cy = y + 0.5f;
    if (!Inside(corners, cx, cy)) return Color::clear();
    float lit = cy > 4.5f - 0.4f * (cx - 4) ? 1.0f : 0.78f;
    return {lit, lit, lit, 1};
  });
}

const std::array<std::shared_ptr<Sprite>, 3>& ChipSprites() {
  static const std::array<std::shared_ptr<Sprite>, 3> sprites = {
      ChipSprite({{{1, 1}, {7, 2.5f}, {4.5f, 7}, {4.5f, 7}}}),
      ChipSprite({{{0.5f, 3}, {5, 0.5f}, {7.5f, 4}, {2.5f, 6.5f}}}),
      ChipSprite({{{0.5f, 1.5f}, {7.5f, 4.5f}, {6, 6.5f}, {1, 3.5f}}}),
  };
  return sprites;
}

// A small dot whose hot core glows out into nothing.
std::shared_ptr<Sprite> SparkSprite() {
  static const std::shared_ptr<Sprite> sprite = [] {
    std::shared_ptr<Sprite> s = PaintItemSprite(32, 32, [](int x, int y) -> Color {
      float r2 = (std::pow(x - 15.5f, 2.0f) + std::pow(y - 15.5f, 2.0f)) / (16.0f * 16.0f);
      if (r2 >= 1) return Color::clear();
      return {1, 1, 1, std::exp(-4 * r2) * (1 - r2)};
    });
    s->texture()->SetFilterMode(engine::FilterMode::Bilinear);
    return s;
  }();
  return sprite;
}

// Draws every particle with one of `sprites`, unless the system has pictures of its own.
void Wear(ParticleSystem& p, std::initializer_list<std::shared_ptr<Sprite>> sprites) {
  engine::ParticleTextureSheetModule& sheet = p.textureSheetAnimation;
  if (sheet.enabled) return;
  sheet.enabled = true;
  sheet.mode = engine::TextureSheetMode::Sprites;
  sheet.sprites.clear();
  for (const std::shared_ptr<Sprite>& s : sprites) sheet.AddSprite(s);
  // Each particle keeps the one picture it was given for its whole life.
  sheet.frameOverTime = MinMaxCurve(0.0f, 0.999f);
}

// Thins out over the last part of a particle's life, unless the system fades its own way.
void FadeAsItDies(ParticleSystem& p, float from) {
  if (p.colorOverLifetime.enabled) return;
  engine::Gradient fade;
  fade.SetKeys({{Color::white(), 0.0f}, {Color::white(), 1.0f}}, {{1.0f, 0.0f}, {1.0f, from}, {0.0f, 1.0f}});
  p.colorOverLifetime.enabled = true;
  p.colorOverLifetime.color = engine::MinMaxGradient(fade);
}

}  // namespace

std::shared_ptr<Sprite> SoftDiscSprite() {
  static const std::shared_ptr<Sprite> sprite = [] {
    std::shared_ptr<Sprite> s = PaintItemSprite(64, 64, [](int x, int y) -> Color {
      float r2 = (std::pow(x - 31.5f, 2.0f) + std::pow(y - 31.5f, 2.0f)) / (32.0f * 32.0f);
      if (r2 >= 1) return Color::clear();
      return {1, 1, 1, (1 - r2) * (1 - r2)};
    });
    s->texture()->SetFilterMode(engine::FilterMode::Bilinear);
    return s;
  }();
  return sprite;
}

ParticleSystem* AsDust(ParticleSystem* particles) {
  if (!particles) return particles;
  Wear(*particles, {SoftDiscSprite()});
  FadeAsItDies(*particles, 0.3f);
  return particles;
}

ParticleSystem* AsDrops(ParticleSystem* particles) {
  if (particles) Wear(*particles, {SoftDiscSprite()});
  return particles;
}

ParticleSystem* AsSparks(ParticleSystem* particles) {
  if (!particles) return particles;
  particles->SetSharedMaterial(GlowParticleMaterial());
  Wear(*particles, {SparkSprite()});
  FadeAsItDies(*particles, 0.5f);
  return particles;
}

ParticleSystem* AsChips(ParticleSystem* particles) {
  if (!particles) return particles;
  const auto& chips = ChipSprites();
  Wear(*particles, {chips[0], chips[1], chips[2]});
  // Thrown off at any angle: chips that all sat square to the screen would read as blocks.
  engine::MinMaxCurve& turn = particles->main.startRotation;
  if (turn.mode == engine::CurveMode::Constant && turn.constant() == 0) turn = MinMaxCurve(0.0f, 360.0f);
  return particles;
}

}  // namespace content
