/*
 * Holds one function per picture that maps a pixel to a colour, and paints each picture once
 * through Cached. The functions hard-code coordinates for their canvas, so the sizes passed to
 * Cached at the bottom must agree with them. RustyBarrel builds on MetalBarrel, and the lamp and
 * its bulb overlay share one canvas and InBulb.
 */
#include "content/sprites/PropSprites.h"

#include <algorithm>
#include <cmath>

#include "content/sprites/Painter.h"

using engine::Color;

namespace content {

namespace {
// Lamp layout, shared by the whole lamp and its bulb overlay so that they line up.
constexpr int kLampWidth = 16, kLampHeight = 26;
// These are in pixel indices without a half-pixel offset, so 7.5 is the middle of 16 columns. The
// bulb spans rows 11 to 24, starting just above the neck.
constexpr float kBulbCentreX = 7.5f, kBulbCentreY = 17.5f, kBulbRadius = 7.0f;

std::shared_ptr<engine::Sprite> Painted(int width, int height, const Painter::Shader& shade, float ppu) {
  auto painter = Painter::Create(width, height);
  if (!painter) return nullptr;
  painter->Paint(shade);
  return painter->ToSprite(ppu);
}

Color WoodenCrate(int x, int y) {
  const Color wood{0.70f, 0.49f, 0.27f}, dark{0.40f, 0.26f, 0.13f};
  // The noise is stretched sideways, giving streaks nearly six pixels long that change from row to
  // row.
  float grain = 0.9f + 0.2f * Painter::SmoothNoise(x * 0.35f, y * 3.0f, 2.0f, 11);
  bool frame = x < 3 || y < 3 || x > 28 || y > 28;
  // A three-pixel diagonal from the bottom left corner to the top right.
  bool brace = std::abs(x - y) < 2;
  bool seam = y % 8 == 0;
  bool nail = (x == 1 || x == 30) && (y == 1 || y == 30);
  // Nails lie within the frame, so they have to be tested before it.
  if (nail) return {0.75f, 0.75f, 0.72f};
  if (frame || brace) return Painter::Shade(dark, grain);
  return Painter::Shade(wood, seam ? 0.78f : grain);
}

Color MetalBarrel(int x, int y) {
  constexpr int w = 24, h = 36, corner = 3;
  // Rounded rims: cut the corners beyond a quarter circle.
  int cx = std::min(x, w - 1 - x), cy = std::min(y, h - 1 - y);
  // Distances count from the nearer side, so one test serves all four corners. Only the outermost
  // pixel goes: 2.5² + 2.5² is 12.5, over 9, while its neighbour's 1.5² + 2.5² is 8.5.
  if (cx < corner && cy < corner) {
    float dx = corner - cx - 0.5f, dy = corner - cy - 0.5f;
    if (dx * dx + dy * dy > corner * corner) return Color::clear();
  }
  const Color steel{0.25f, 0.42f, 0.62f};
  // A cylinder lit from the left: bright band near a third of the width.
  float u = (x + 0.5f) / w;
  float light = 0.55f + 0.65f * std::exp(-std::pow((u - 0.33f) / 0.22f, 2.0f));
  bool rim = y < 2 || y > h - 3;
  // With whole-number rows each hoop is exactly one pixel high, at rows 11 and 24, mirrored about
  // the middle.
  bool hoop = std::abs(y - 11) < 1 || std::abs(y - 24) < 1;
  // Dividing x by 3 gives three neighbouring pixels the same noise, so scratches are short
  // horizontal dashes.
  float scratch = Painter::Noise(x / 3, y, 23) > 0.985f ? 1.15f : 1.0f;
  if (rim || hoop) return Painter::Shade({0.2f, 0.3f, 0.42f}, light * 1.1f);
  return Painter::Shade(steel, light * scratch);
}

// The same drum left out in the rain: blotches of rust eat into the paint.
Color RustyBarrel(int x, int y) {
  Color paint = MetalBarrel(x, y);
  // The cut corners stay clear, so both barrels have the same outline.
  if (paint.a <= 0) return paint;
  float rust = Painter::SmoothNoise(static_cast<float>(x), static_cast<float>(y), 4.0f, 61);
  if (rust < 0.55f) return paint;
  // Rust fades in from the threshold without a hard border: noise 0.55 gives depth 0, 0.675 gives
  // half, and 0.8 or more covers the paint fully.
  float depth = std::min(1.0f, (rust - 0.55f) * 4.0f);
  Color brown = Painter::Shade({0.55f, 0.27f, 0.1f}, 0.8f + 0.4f * Painter::Noise(x, y, 62));
  return {paint.r + (brown.r - paint.r) * depth, paint.g + (brown.g - paint.g) * depth,
          paint.b + (brown.b - paint.b) * depth, paint.a};
}

Color Brick(int x, int y) {
  constexpr int w = 24, h = 12;
  // Two opposite corners are missing, the top left and the bottom right.
  bool chipped = (x == 0 && y == h - 1) || (x == w - 1 && y == 0);
  if (chipped) return Color::clear();
  const Color clay{0.66f, 0.27f, 0.18f};
  float speck = Painter::Noise(x, y, 5);
  float mottle = 0.85f + 0.25f * Painter::SmoothNoise(float(x), float(y), 4.0f, 7);
  bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
  // Specks are tested before the edge shading, so they stay bright on the rim too.
  if (speck > 0.93f) return {0.80f, 0.72f, 0.62f};
  return Painter::Shade(clay, edge ? mottle * 0.75f : mottle);
}

Color GlassPane(int x, int y) {
  constexpr int w = 8, h = 40;
  bool frame = x == 0 || x == w - 1 || y == 0 || y == h - 1;
  if (frame) return {0.55f, 0.72f, 0.80f, 0.95f};
  // Two slanted highlights read as a reflective surface.
  int d = (x + y / 3) % 13;
  // The streak moves one column left every three rows. The remainder brings a second one into the
  // pane from row 27 up.
  if (d == 2 || d == 3) return {0.92f, 0.97f, 1.0f, 0.75f};
  return {0.62f, 0.84f, 0.95f, 0.42f};
}

bool InBulb(int x, int y) {
  float dx = x - kBulbCentreX, dy = y - kBulbCentreY;
  return dx * dx + dy * dy <= kBulbRadius * kBulbRadius;
}

Color Lamp(int x, int y) {
  const Color metal{0.32f, 0.33f, 0.36f};
  bool base = y < 4;
  bool neck = y >= 4 && y < 11 && x >= 4 && x <= 11;
  // The foot's two lowest rows are darker, and odd rows of the neck are brighter, which reads as a
  // screw thread.
  if (base || neck) return Painter::Shade(metal, y < 2 ? 0.8f : (neck && (y % 2) ? 1.2f : 1.0f));
  if (InBulb(x, y)) return {0.85f, 0.86f, 0.84f, 0.9f};
  return Color::clear();
}

Color LampBulb(int x, int y) {
  if (!InBulb(x, y)) return Color::clear();
  // A filament-bright core fading to the glass.
  float dx = x - kBulbCentreX, dy = y - kBulbCentreY;
  // InBulb has already bounded the distance, so t stays within 0 to 1.
  float t = std::sqrt(dx * dx + dy * dy) / kBulbRadius;
  return Color::Lerp(Color::white(), {0.9f, 0.9f, 0.9f, 1}, t);
}

Color LampGlow(int x, int y) {
  float dx = (x + 0.5f - 32) / 32, dy = (y + 0.5f - 32) / 32;
  float r = std::sqrt(dx * dx + dy * dy);
  // Without this cut the squared falloff would rise again beyond the circle, leaving the corners
  // at an alpha of about 0.15.
  if (r >= 1) return Color::clear();
  // Alpha drops quickly from the centre: halfway out it is 0.25.
  float a = (1 - r) * (1 - r);
  return {1, 1, 1, a};
}

// One painting per picture for the whole run.
template <Color (*Shade)(int, int), int Width, int Height>
std::shared_ptr<engine::Sprite> Cached() {
  // Each combination of shader and size is its own instantiation with its own static, so pictures
  // never share a slot. A failed painting is kept as null and not retried.
  static auto sprite = Painted(Width, Height, Shade, kPropPixelsPerUnit);
  return sprite;
}
}  // namespace

std::shared_ptr<engine::Sprite> WoodenCrateSprite() { return Cached<WoodenCrate, 32, 32>(); }
std::shared_ptr<engine::Sprite> MetalBarrelSprite() { return Cached<MetalBarrel, 24, 36>(); }
std::shared_ptr<engine::Sprite> RustyBarrelSprite() { return Cached<RustyBarrel, 24, 36>(); }
std::shared_ptr<engine::Sprite> BrickSprite() { return Cached<Brick, 24, 12>(); }
std::shared_ptr<engine::Sprite> GlassPaneSprite() { return Cached<GlassPane, 8, 40>(); }
std::shared_ptr<engine::Sprite> LampSprite() { return Cached<Lamp, kLampWidth, kLampHeight>(); }
// Using the lamp's canvas size keeps the overlay aligned when both sprites are drawn at the same
// position.
std::shared_ptr<engine::Sprite> LampBulbSprite() { return Cached<LampBulb, kLampWidth, kLampHeight>(); }
std::shared_ptr<engine::Sprite> LampGlowSprite() { return Cached<LampGlow, 64, 64>(); }

}  // namespace content
