/*
 * Draws the tutorial pages and the statistics icons from simple geometry. A builder such as
 * SpawnPage returns a Picture, an ordered stack of coverage tests with colours, and Paint resolves
 * that stack for each pixel into a sprite. Pages go through Page and are kept in a static list by
 * the public getter that asked for them, while icons are painted on a clear background and handed
 * to the text sprite registry. Coordinates are pixels with y growing upwards.
 */
#include "content/sprites/TutorialSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/sprites/Painter.h"
#include "engine/ui/TextSprites.h"

using engine::Color;

namespace content {

namespace {
constexpr int kPageWidth = 240;
constexpr int kPageHeight = 150;
constexpr int kIconSize = 32;
constexpr float kPixelsPerUnit = 100.0f;

const Color kBackground{0.16f, 0.2f, 0.27f, 1};
const Color kGround{0.36f, 0.4f, 0.46f, 1};
const Color kWood{0.66f, 0.45f, 0.25f, 1};
const Color kPanelInk{0.27f, 0.31f, 0.39f, 1};
const Color kHighlight{0.27f, 0.55f, 0.95f, 1};
const Color kPointer{1.0f, 0.86f, 0.35f, 1};
const Color kGlass{0.7f, 0.85f, 0.95f, 1};
const Color kLiquid{0.3f, 0.75f, 0.45f, 1};
const Color kSkin{0.95f, 0.78f, 0.62f, 1};
const Color kBlade{0.82f, 0.85f, 0.9f, 1};

// A picture is a stack of shapes, each painted over the ones before.
struct Shape {
  // Gets the centre of a pixel, not its corner, in picture coordinates.
  std::function<bool(float x, float y)> covers;
  Color color;
};
using Picture = std::vector<Shape>;

std::function<bool(float, float)> Rect(float x0, float y0, float x1, float y1) {
  return [=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}
std::function<bool(float, float)> Disc(float cx, float cy, float r) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
std::function<bool(float, float)> Ring(float cx, float cy, float r, float width) {
  return [=](float x, float y) {
    float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    return std::abs(d - r) <= width * 0.5f;
  };
}
// Projects the point onto the line through a and b, then clamps t to 0..1 so that points past an
// end measure to that end; this gives lines round caps. The ends must differ, since equal ones
// divide zero by zero.
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
  float dx = bx - ax, dy = by - ay;
  float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  float px = ax + t * dx - x, py = ay + t * dy - y;
  return std::sqrt(px * px + py * py);
}
std::function<bool(float, float)> Line(float ax, float ay, float bx, float by, float width) {
  return [=](float x, float y) { return SegmentDistance(x, y, ax, ay, bx, by) <= width * 0.5f; };
}
// Dashes of `dash` pixels along the line, as long gaps between.
std::function<bool(float, float)> Dashed(float ax, float ay, float bx, float by, float width, float dash) {
  float length = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
  return [=](float x, float y) {
    if (SegmentDistance(x, y, ax, ay, bx, by) > width * 0.5f) return false;
    // The distance from a in pixels, measured along the line. With a dash of 8 the pattern repeats
    // every 16: at 20 the remainder is 4 and the pixel is painted, at 10 it falls in a gap.
    float along = ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / length;
    return std::fmod(along, 2 * dash) < dash;
  };
}
// A line from a to b with a head at b.
void Arrow(Picture& p, float ax, float ay, float bx, float by, Color c) {
  float angle = std::atan2(by - ay, bx - ax);
  constexpr float kHead = 12.0f, kSpread = 0.55f;
  p.push_back({Line(ax, ay, bx, by, 4), c});
  for (float side : {-1.0f, 1.0f}) {
    // Turns back from the tip by half a circle, give or take 0.55 radians, so the two 12 pixel
    // strokes trail behind b on either side of the shaft.
    float a = angle + 3.14159265f - side * kSpread;
    p.push_back({Line(bx, by, bx + kHead * std::cos(a), by + kHead * std::sin(a), 4), c});
  }
}
void Crate(Picture& p, float x0, float y0, float size) {
  // The dark square goes first and the lighter one, 3 pixels smaller on each side, covers its
  // middle, which leaves a frame.
  p.push_back({Rect(x0, y0, x0 + size, y0 + size), Painter::Shade(kWood, 0.7f)});
  p.push_back({Rect(x0 + 3, y0 + 3, x0 + size - 3, y0 + size - 3), kWood});
  p.push_back({Line(x0 + 3, y0 + 3, x0 + size - 3, y0 + size - 3, 3), Painter::Shade(kWood, 0.7f)});
}
void Ground(Picture& p) { p.push_back({Rect(0, 0, kPageWidth, 18), kGround}); }
// A tap: the pointer's spot with its ripple.
void Tap(Picture& p, float x, float y, float ripple) {
  p.push_back({Ring(x, y, ripple, 3), kPointer});
  p.push_back({Disc(x, y, 5), kPointer});
}

std::shared_ptr<engine::Sprite> Paint(const Picture& picture, int width, int height, Color background) {
  auto painter = Painter::Create(width, height);
  if (!painter) return nullptr;
  // Walks the whole stack without stopping at the first hit, because the last shape that covers
  // the pixel decides its colour. Shapes may reach outside the picture, as only pixels inside it
  // are tested.
  painter->Paint([&](int x, int y) {
    Color c = background;
    for (const Shape& s : picture)
      if (s.covers(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) c = s.color;
    return c;
  });
  return painter->ToSprite(kPixelsPerUnit);
}
std::shared_ptr<engine::Sprite> Page(const Picture& picture) {
  return Paint(picture, kPageWidth, kPageHeight, kBackground);
}

Picture SpawnPage() {
  Picture p;
  Ground(p);
  p.push_back({Rect(14, 34, 98, 136), kPanelInk});
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      float x = 20.0f + 26.0f * col, y = 40.0f + 32.0f * row;
      // Rows count from the bottom, so row 2 is the top one. The highlighted slot starts at x 46
      // and y 104, and the small crate and the arrow below are placed by hand to match it.
      p.push_back({Rect(x, y, x + 22, y + 28), col == 1 && row == 2 ? kHighlight : Painter::Shade(kPanelInk, 1.4f)});
    }
  Crate(p, 55, 108, 14);
  Arrow(p, 80, 118, 170, 70, kPointer);
  Crate(p, 168, 18, 40);
  return p;
}

Picture ContextPage() {
  Picture p;
  Ground(p);
  Crate(p, 40, 18, 50);
  // The centre of the crate: 40 + 25 and 18 + 25. The wider, dimmer ring that follows stands for
  // the second tap.
  Tap(p, 65, 43, 12);
  p.push_back({Ring(65, 43, 20, 2), Painter::Shade(kPointer, 0.7f)});
  p.push_back({Rect(120, 40, 220, 130), kPanelInk});
  for (int i = 0; i < 4; ++i) {
    // Entries run downwards from y 114 to 48, so the highlighted first one is at the top.
    float y = 114.0f - 22.0f * i;
    p.push_back({Rect(128, y - 6, 212, y + 6), i == 0 ? kHighlight : Painter::Shade(kPanelInk, 1.5f)});
  }
  return p;
}

Picture ToolsPage() {
  Picture p;
  Ground(p);
  for (int i = 0; i < 5; ++i) {
    float x = 20.0f + 42.0f * i;
    p.push_back({Rect(x, 112, x + 34, 140), i == 2 ? kHighlight : kPanelInk});
  }
  // The middle of the highlighted slot, which spans x 104 to 138 and y 112 to 140. Moving the
  // slots means moving this tap as well.
  Tap(p, 121, 126, 10);
  Crate(p, 40, 18, 36);
  Crate(p, 160, 18, 36);
  p.push_back({Line(62, 40, 174, 40, 3), Color{0.15f, 0.15f, 0.15f, 1}});
  p.push_back({Disc(62, 40, 5), kBlade});
  p.push_back({Disc(174, 40, 5), kBlade});
  return p;
}

Picture LiquidPage() {
  Picture p;
  Ground(p);
  // A bottle tipped over the beaker, its stream falling in.
  p.push_back({Line(40, 110, 96, 86, 26), kGlass});
  // Narrower than the glass line under it, so a glass edge stays visible around the liquid.
  p.push_back({Line(44, 108, 92, 88, 18), kLiquid});
  p.push_back({Line(100, 84, 114, 79, 10), kGlass});
  p.push_back({Line(116, 76, 130, 40, 5), kLiquid});
  p.push_back({Rect(104, 18, 158, 70), kGlass});
  // Hollows out the beaker by painting the page's own background over the glass, leaving a 4 pixel
  // rim. It has to come after the glass and before the liquid, and its colour must match the one
  // Page passes.
  p.push_back({Rect(108, 22, 154, 66), kBackground});
  p.push_back({Rect(108, 22, 154, 44), kLiquid});
  Arrow(p, 190, 40, 190, 80, kPointer);
  return p;
}

Picture ControlPage() {
  Picture p;
  Ground(p);
  for (float cx : {40.0f, 200.0f}) {
    p.push_back({Ring(cx, 60, 28, 4), kPanelInk});
    // Each knob sits 10 right of and 6 above its ring's centre, as a stick pushed to the right.
    p.push_back({Disc(cx + 10, 66, 13), kHighlight});
  }
  // A character in the middle, striding to the right.
  p.push_back({Disc(120, 118, 10), kSkin});
  p.push_back({Line(120, 106, 120, 64, 10), kSkin});
  p.push_back({Line(120, 98, 140, 84, 6), kSkin});
  p.push_back({Line(120, 98, 104, 82, 6), kSkin});
  p.push_back({Line(120, 64, 134, 20, 7), kSkin});
  p.push_back({Line(120, 64, 108, 20, 7), kSkin});
  Arrow(p, 146, 120, 176, 120, kPointer);
  return p;
}

Picture SlicePage() {
  Picture p;
  Ground(p);
  // The two halves drift apart along the cut.
  p.push_back({[](float x, float y) { return x >= 70 && y >= 18 && y <= 98 && x - 70 <= 0.75f * (y - 18) + 24; },
               kWood});
  p.push_back({[](float x, float y) { return x <= 170 && y >= 18 && y <= 98 && x - 70 >= 0.75f * (y - 18) + 36; },
               Painter::Shade(kWood, 0.85f)});
  // Starts below the page and ends above it, so the cut line runs off both edges.
  p.push_back({Dashed(70, -10, 210, 176, 3, 8), kPointer});
  p.push_back({Line(190, 128, 220, 150, 8), kBlade});
  return p;
}

// 0 the plain character, anything else a boss's crowned head.
Picture StatisticIcon(int kind) {
  Picture p;
  p.push_back({Disc(16, 14, 11), kind == 0 ? kSkin : Color{0.55f, 0.35f, 0.7f, 1}});
  p.push_back({Disc(12, 16, 2), Color{0.1f, 0.1f, 0.12f, 1}});
  p.push_back({Disc(20, 16, 2), Color{0.1f, 0.1f, 0.12f, 1}});
  // The crown is added after the head so that it covers the top of it.
  if (kind != 0) {
    p.push_back({Rect(7, 24, 25, 28), kPointer});
    for (float x : {8.0f, 16.0f, 24.0f}) p.push_back({Line(x, 26, x, 31, 3), kPointer});
  }
  return p;
}

// Fills the caller's static list on the first call and returns that same list, so the reference
// stays valid between calls. A page that could not be painted is still added, as null, which keeps
// the positions of the others and stops a second attempt.
const TutorialPages& Cached(std::vector<Picture (*)()> pictures, TutorialPages& pages) {
  if (pages.empty())
    for (auto make : pictures) pages.push_back(Page(make()));
  return pages;
}
}  // namespace

const TutorialPages& StartTutorialPages() {
  static TutorialPages pages;
  return Cached({SpawnPage, ContextPage, ToolsPage}, pages);
}
const TutorialPages& LiquidTutorialPages() {
  static TutorialPages pages;
  return Cached({LiquidPage}, pages);
}
const TutorialPages& ControlTutorialPages() {
  static TutorialPages pages;
  return Cached({ControlPage}, pages);
}
const TutorialPages& SliceTutorialPages() {
  static TutorialPages pages;
  return Cached({SlicePage}, pages);
}

void RegisterStatisticPicture(const std::string& key, int kind) {
  // Paints anew on every call, and registers nothing under the key when painting fails.
  if (auto icon = Paint(StatisticIcon(kind), kIconSize, kIconSize, Color::clear())) engine::TextSprites::Register(key, icon);
}

}  // namespace content
