/*
 * Paints a prop by asking, for each pixel, whether it lies inside the outline, whether it is near
 * the edge, and what its material looks like there. Inside alone defines the shapes; OnEdge probes
 * it, and Surface combines both before choosing a material function. The material functions
 * therefore know nothing of shapes beyond the edge flag. PaintMaterialProp runs this over a fresh
 * Painter and adds the nine-slice border.
 */
#include "content/sprites/MaterialSprites.h"

#include <algorithm>
#include <cmath>

#include "content/sprites/Painter.h"
#include "content/sprites/PropSprites.h"

using engine::Color;
using game::MaterialType;

namespace content {

namespace {
bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
  float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy <= 1.0f;
}

// Takes any pixel, including ones beyond the canvas, which count as outside; OnEdge relies on that
// when it probes past the border. Shapes are tested at pixel centres.
bool Inside(const PropLook& l, int px, int py) {
  if (px < 0 || py < 0 || px >= l.width || py >= l.height) return false;
  float x = px + 0.5f, y = py + 0.5f, w = static_cast<float>(l.width), h = static_cast<float>(l.height);
  switch (l.shape) {
    case PropShape::Box:
      return true;
    case PropShape::Rounded: {
      float r = std::min(w, h) / 4;
      // Clamping finds the nearest point of the inner rectangle, so only corners are rounded. At
      // 16 x 16, r is 4: the corner pixel is about 4.9 away and is cut, the next one in diagonally
      // is about 3.5 away and stays.
      float cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
      return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    }
    case PropShape::Disc:
      return InEllipse(x, y, w / 2, h / 2, w / 2, h / 2);
    case PropShape::Capsule: {
      float r = std::min(w, h) / 2;
      // With r at half the short side, the inner rectangle collapses to a line along the long
      // axis, and the distance to it gives the round ends.
      float cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
      return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    }
    case PropShape::Wedge:
      // The half pixel keeps the thin end solid: at 16 x 16 the first column is 16 pixels tall and
      // the last one is 1.
      return y <= h * (1 - x / w) + 0.5f;
    case PropShape::Ring:
      return InEllipse(x, y, w / 2, h / 2, w / 2, h / 2) && !InEllipse(x, y, w / 2, h / 2, w / 4, h / 4);
    case PropShape::Arch:
      // The ellipse is centred on the bottom edge, so only its upper half cuts: at 16 x 16, a
      // notch 8 wide and 8 high.
      return !InEllipse(x, y, w / 2, 0, w / 4, h / 2);
    case PropShape::Frame: {
      const int r = kPropFrameRimPixels;
      return px < r || py < r || px >= l.width - r || py >= l.height - r;
    }
  }
  return false;
}

// The band along the outline that each material darkens or frames.
bool OnEdge(const PropLook& l, int x, int y) {
  const int r = kPropRimPixels;
  // A pixel is on the edge when a probe two pixels away in any of four directions leaves the
  // shape. Holes count too, so a frame's 4-pixel bars are all edge away from the corners.
  return !(Inside(l, x - r, y) && Inside(l, x + r, y) && Inside(l, x, y - r) && Inside(l, x, y + r));
}

Color Wood(const PropLook& l, int x, int y, bool edge) {
  bool alongX = l.width >= l.height;
  float u = alongX ? x : y, v = alongX ? y : x;
  // Stretching the coordinates makes the noise change every 8 pixels along the prop's longer side
  // but within a pixel across it, which reads as streaks.
  float grain = 0.85f + 0.25f * Painter::SmoothNoise(u * 0.25f, v * 2.5f, 2.0f, l.seed);
  bool knot = Painter::SmoothNoise(u, v, 6.0f, l.seed + 17) > 0.86f;
  // Seams appear only on props at least as wide as they are tall and over 12 pixels high, on every
  // eighth row.
  bool plankSeam = !alongX ? false : (l.height > 12 && y % 8 == 0);
  if (edge) return Painter::Shade(l.color, 0.6f * grain);
  if (knot) return Painter::Shade(l.color, 0.55f);
  return Painter::Shade(l.color, plankSeam ? 0.72f : grain);
}

Color Metal(const PropLook& l, int x, int y, bool edge) {
  // Lit from the upper left across the shorter axis, brushed along the longer one.
  float t = l.width >= l.height ? (y + 0.5f) / l.height : 1 - (x + 0.5f) / l.width;
  // The highlight peaks at 1.2 where t is 0.7 and falls to about 0.6 at the far side.
  float light = 0.6f + 0.6f * std::exp(-std::pow((t - 0.7f) / 0.25f, 2.0f));
  // Noise takes only the coordinate across the long axis, so each brushed line keeps one
  // brightness along its whole length.
  float brushed = 0.95f + 0.1f * Painter::Noise(l.width >= l.height ? y : x, 0, l.seed);
  bool rivet = edge == false && ((x == 3 || x == l.width - 4) && (y == 3 || y == l.height - 4));
  if (rivet) return Painter::Shade(l.color, 1.5f);
  if (Painter::Noise(x, y, l.seed + 3) > 0.985f) return Painter::Shade(l.color, 1.4f);
  return Painter::Shade(l.color, (edge ? 0.7f : 1.0f) * light * brushed);
}

Color Brick(const PropLook& l, int x, int y, bool edge) {
  const Color mortar{0.72f, 0.68f, 0.6f};
  int row = y / 6;
  // Odd courses shift by half a brick: joints fall at x = 11 and 23 in the first course, at 5 and
  // 17 in the second.
  int offset = (row % 2) * 6;
  // Props up to 14 pixels wide or 8 high get no joints and look like a single brick.
  bool joint = l.width > 14 && l.height > 8 && (y % 6 == 5 || (x + offset) % 12 == 11);
  if (joint) return Painter::Shade(mortar, 0.9f + 0.1f * Painter::Noise(x, y, l.seed));
  float mottle = 0.82f + 0.28f * Painter::SmoothNoise(float(x), float(y), 4.0f, l.seed);
  if (Painter::Noise(x, y, l.seed + 9) > 0.94f) return Painter::Shade(mortar, 1.05f);
  return Painter::Shade(l.color, edge ? mottle * 0.75f : mottle);
}

Color Glass(const PropLook& l, int x, int y, bool edge) {
  if (edge) return {l.color.r * 0.8f, l.color.g * 0.9f, l.color.b, 0.9f};
  // Streaks two pixels wide repeat every 11 columns and lean one column left for every two rows
  // up.
  int d = (x + y / 2) % 11;
  if (d == 2 || d == 3) return {0.93f, 0.97f, 1.0f, 0.7f};
  return {l.color.r, l.color.g, l.color.b, 0.4f};
}

// Moulded plastic and rubber: flat colour, a soft highlight, a darker rim.
Color Plastic(const PropLook& l, int x, int y, bool edge) {
  // The highlight is centred 35% across and 70% up, in fractions of the size, so it stretches with
  // the prop.
  float u = (x + 0.5f) / l.width - 0.35f, v = (y + 0.5f) / l.height - 0.7f;
  float shine = 1.0f + 0.35f * std::exp(-(u * u + v * v) / 0.04f);
  return Painter::Shade(l.color, edge ? 0.7f : shine);
}

Color Surface(const PropLook& l, int x, int y) {
  // This must come before OnEdge, which also reports true for pixels outside the shape.
  if (!Inside(l, x, y)) return Color::clear();
  bool edge = OnEdge(l, x, y);
  switch (l.material) {
    case MaterialType::Wood:
      return Wood(l, x, y, edge);
    case MaterialType::Metal:
      return Metal(l, x, y, edge);
    case MaterialType::Brick:
      return Brick(l, x, y, edge);
    case MaterialType::Glass:
      return Glass(l, x, y, edge);
    default:
      return Plastic(l, x, y, edge);
  }
}
}  // namespace

std::shared_ptr<engine::Sprite> PaintMaterialProp(const PropLook& look) {
  auto painter = Painter::Create(look.width, look.height);
  if (!painter) return nullptr;
  painter->Paint([&look](int x, int y) { return Surface(look, x, y); });
  // Only shapes with straight bars along the sides get a border; the others get zero and stretch
  // as a whole.
  float rim = look.shape == PropShape::Box     ? static_cast<float>(kPropRimPixels)
              : look.shape == PropShape::Frame ? static_cast<float>(kPropFrameRimPixels)
                                               : 0.0f;
  return painter->ToSprite(kPropPixelsPerUnit, {0.5f, 0.5f}, {rim, rim, rim, rim});
}

}  // namespace content
