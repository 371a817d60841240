/*
 * Paints the pin heads and the removal handle from per-pixel colour functions, which Cached turns
 * into sprites on first use.
 */
#include "content/sprites/ToolSprites.h"

#include <cmath>

#include "content/sprites/Painter.h"

using engine::Color;

namespace content {

namespace {
constexpr float kToolPixelsPerUnit = 48.0f;

// A disc with a lighter upper-left rim, as if lit from there.
Color Disc(int x, int y, int size, Color body) {
  float c = (static_cast<float>(size) - 1.0f) * 0.5f;
  float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
  float r = std::sqrt(dx * dx + dy * dy);
  // For size 8 the centre c is 3.5: beyond 4 from it a pixel is clear, from 2.8 to 4 it is the
  // dark edge, and inside that it is shaded by direction.
  if (r > c + 0.5f) return Color::clear();
  if (r > c - 0.7f) return Painter::Shade(body, 0.55f);
  float light = 1.0f + 0.35f * (-dx + dy) / (c + 1.0f);
  return Painter::Shade(body, light);
}

Color SteelHead(int x, int y) { return Disc(x, y, 8, {0.72f, 0.74f, 0.78f, 1}); }
Color BrassHead(int x, int y) { return Disc(x, y, 8, {0.9f, 0.72f, 0.28f, 1}); }

Color Handle(int x, int y) {
  Color disc = Disc(x, y, 16, {0.86f, 0.2f, 0.18f, 1});
  // Tested before the cross, so pixels outside the disc stay clear.
  if (disc.a == 0.0f) return disc;
  bool cross = (std::abs(x - y) <= 1 || std::abs(x + y - 15) <= 1) && x > 3 && x < 12;
  return cross ? Color::white() : disc;
}

// The painting function and size are template arguments, so each pair has a static sprite of its
// own; a null result is kept too.
template <Color (*Shade)(int, int), int Size>
std::shared_ptr<engine::Sprite> Cached() {
  static auto sprite = [] {
    auto painter = Painter::Create(Size, Size);
    if (!painter) return std::shared_ptr<engine::Sprite>();
    painter->Paint(Shade);
    return painter->ToSprite(kToolPixelsPerUnit);
  }();
  return sprite;
}
}  // namespace

std::shared_ptr<engine::Sprite> PinSprite() { return Cached<SteelHead, 8>(); }
std::shared_ptr<engine::Sprite> UnbreakablePinSprite() { return Cached<BrassHead, 8>(); }
std::shared_ptr<engine::Sprite> RemovalHandleSprite() { return Cached<Handle, 16>(); }

}  // namespace content
