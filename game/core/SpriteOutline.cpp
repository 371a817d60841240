#include "game/core/SpriteOutline.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace game {

namespace {
using engine::Vec2;
using Loop = std::vector<Vec2>;

// Boundary edges run between a solid pixel and an empty one, solid on the left, so outer
// outlines turn counter-clockwise and holes clockwise. Directions are in turning order.
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};

class EdgeGrid {
 public:
  EdgeGrid(const std::vector<uint8_t>& solid, int w, int h) : w_(w), h_(h), edges_(size_t(w + 1) * (h + 1), 0) {
    auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && solid[size_t(y) * w + x]; };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (!at(x, y)) continue;
        if (!at(x, y - 1)) Add(x, y, 0);
        if (!at(x + 1, y)) Add(x + 1, y, 1);
        if (!at(x, y + 1)) Add(x + 1, y + 1, 2);
        if (!at(x - 1, y)) Add(x, y + 1, 3);
      }
    used_.assign(edges_.size(), 0);
  }

  // Follows every boundary once. Each point is the middle of a boundary edge, which is
  // where a contour between pixel centres crosses it; such loops never touch each other.
  std::vector<Loop> Loops() {
    std::vector<Loop> loops;
    for (size_t v = 0; v < edges_.size(); ++v)
      for (int d = 0; d < 4; ++d)
        if ((edges_[v] & (1 << d)) && !(used_[v] & (1 << d))) loops.push_back(Follow(int(v % (w_ + 1)), int(v / (w_ + 1)), d));
    return loops;
  }

 private:
  void Add(int x, int y, int d) { edges_[Index(x, y)] |= uint8_t(1 << d); }
  size_t Index(int x, int y) const { return size_t(y) * (w_ + 1) + x; }

  // Where two solid pixels touch only at a corner, the left turn keeps to the pixel the
  // edge came along, so diagonal neighbours stay apart and no loop visits a corner twice.
  int NextDirection(int x, int y, int d) const {
    uint8_t out = edges_[Index(x, y)];
    for (int turn : {1, 0, 3})
      if (out & (1 << ((d + turn) % 4))) return (d + turn) % 4;
    return -1;
  }

  Loop Follow(int x, int y, int d) {
    Loop loop;
    const int sx = x, sy = y, sd = d;
    do {
      used_[Index(x, y)] |= uint8_t(1 << d);
      loop.push_back({x + 0.5f * kDx[d], y + 0.5f * kDy[d]});
      x += kDx[d];
      y += kDy[d];
      d = NextDirection(x, y, d);
    } while (d >= 0 && !(x == sx && y == sy && d == sd));
    return loop;
  }

  int w_, h_;
  std::vector<uint8_t> edges_, used_;
};

float DistanceToLine(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len = ab.magnitude();
  if (len == 0.0f) return Vec2::Distance(p, a);
  return std::fabs(Vec2::Cross(ab, p - a)) / len;
}

// Douglas-Peucker over loop[first..last], with its own stack: a long winding outline
// must not run deep recursion.
void Simplify(const Loop& loop, size_t first, size_t last, float tolerance, std::vector<bool>& keep) {
  std::vector<std::pair<size_t, size_t>> spans{{first, last}};
  while (!spans.empty()) {
    auto [a, b] = spans.back();
    spans.pop_back();
    if (b <= a + 1) continue;
    float worst = -1.0f;
    size_t at = a;
    for (size_t i = a + 1; i < b; ++i) {
      float d = DistanceToLine(loop[i], loop[a], loop[b % loop.size()]);
      if (d > worst) worst = d, at = i;
    }
    if (worst <= tolerance) continue;
    keep[at] = true;
    spans.push_back({a, at});
    spans.push_back({at, b});
  }
}

// A closed loop is split at its first point and the point farthest from it.
Loop SimplifyLoop(const Loop& loop, float tolerance) {
  if (loop.size() < 4) return loop;
  size_t far = 0;
  for (size_t i = 1; i < loop.size(); ++i)
    if ((loop[i] - loop[0]).sqrMagnitude() > (loop[far] - loop[0]).sqrMagnitude()) far = i;
  std::vector<bool> keep(loop.size(), false);
  keep[0] = keep[far] = true;
  Simplify(loop, 0, far, tolerance, keep);
  Simplify(loop, far, loop.size(), tolerance, keep);
  Loop out;
  for (size_t i = 0; i < loop.size(); ++i)
    if (keep[i]) out.push_back(loop[i]);
  return out;
}

// Clipper works in integers: 1/256 pixel is far finer than anything the outline keeps.
constexpr double kScale = 256.0;

ClipperLib::Path ToClipper(const Loop& loop) {
  ClipperLib::Path path;
  for (Vec2 p : loop) path.push_back({ClipperLib::cInt(std::lround(p.x * kScale)), ClipperLib::cInt(std::lround(p.y * kScale))});
  return path;
}

Loop FromClipper(const ClipperLib::Path& path) {
  Loop loop;
  for (const auto& p : path) loop.push_back({float(p.X / kScale), float(p.Y / kScale)});
  return loop;
}

struct Region {
  ClipperLib::Path outer;
  ClipperLib::Paths holes;
};

ClipperLib::IntRect Box(const ClipperLib::Path& path) {
  ClipperLib::IntRect r{path[0].X, path[0].Y, path[0].X, path[0].Y};
  for (const auto& p : path) {
    r.left = std::min(r.left, p.X), r.right = std::max(r.right, p.X);
    r.top = std::min(r.top, p.Y), r.bottom = std::max(r.bottom, p.Y);
  }
  return r;
}

// Every outer outline of a polygon tree with the holes directly inside it.
void CollectRegions(const ClipperLib::PolyNode& node, std::vector<Region>& out) {
  for (const ClipperLib::PolyNode* child : node.Childs) {
    if (child->IsHole()) continue;
    Region r{child->Contour, {}};
    for (const ClipperLib::PolyNode* hole : child->Childs) {
      r.holes.push_back(hole->Contour);
      CollectRegions(*hole, out);  // islands inside the hole
    }
    out.push_back(std::move(r));
  }
}

ClipperLib::PolyTree Clip(const ClipperLib::Paths& subject, const ClipperLib::Paths& clip, ClipperLib::ClipType type) {
  ClipperLib::Clipper c;
  c.StrictlySimple(true);
  c.AddPaths(subject, ClipperLib::ptSubject, true);
  if (!clip.empty()) c.AddPaths(clip, ClipperLib::ptClip, true);
  ClipperLib::PolyTree tree;
  c.Execute(type, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return tree;
}

// A vertical cut through the middle of one hole opens that hole (and any other the cut
// crosses) into notches of the two halves, so every cut leaves fewer holes. The hole
// whose centre is the median of all centres is cut, so the halves share the rest evenly.
void SplitHoles(Region region, std::vector<ClipperLib::Path>& out) {
  std::vector<Region> pending{std::move(region)};
  while (!pending.empty()) {
    Region r = std::move(pending.back());
    pending.pop_back();
    if (r.holes.empty()) {
      out.push_back(std::move(r.outer));
      continue;
    }
    std::vector<std::pair<ClipperLib::cInt, size_t>> centres;
    for (size_t i = 0; i < r.holes.size(); ++i) {
      ClipperLib::IntRect b = Box(r.holes[i]);
      centres.push_back({(b.left + b.right) / 2, i});
    }
    std::nth_element(centres.begin(), centres.begin() + centres.size() / 2, centres.end());
    ClipperLib::cInt cut = centres[centres.size() / 2].first;
    ClipperLib::IntRect all = Box(r.outer);
    ClipperLib::Paths subject{r.outer};
    subject.insert(subject.end(), r.holes.begin(), r.holes.end());
    for (auto [from, to] : {std::pair{all.left - 1, cut}, {cut, all.right + 1}}) {
      ClipperLib::Path half{{from, all.top - 1}, {to, all.top - 1}, {to, all.bottom + 1}, {from, all.bottom + 1}};
      ClipperLib::PolyTree tree = Clip(subject, {half}, ClipperLib::ctIntersection);
      CollectRegions(tree, pending);
    }
  }
}

// Slivers below this (square pixels) are what the cuts and the simplification leave
// along edges; they hold no pixel.
constexpr double kMinArea = 0.05 * kScale * kScale;
}  // namespace

std::vector<std::vector<Vec2>> SpriteOutline::TraceMask(const std::vector<uint8_t>& solid, int width, int height,
                                                        float tolerance) {
  if (width <= 0 || height <= 0 || solid.size() < size_t(width) * height) return {};
  ClipperLib::Paths traced;
  for (const Loop& loop : EdgeGrid(solid, width, height).Loops()) {
    Loop simple = SimplifyLoop(loop, tolerance);
    if (simple.size() >= 3) traced.push_back(ToClipper(simple));
  }
  // The union irons out what simplifying may have crossed or made touch.
  ClipperLib::PolyTree tree = Clip(traced, {}, ClipperLib::ctUnion);
  std::vector<Region> regions;
  CollectRegions(tree, regions);
  std::vector<ClipperLib::Path> pieces;
  for (Region& r : regions) SplitHoles(std::move(r), pieces);
  std::vector<std::vector<Vec2>> out;
  for (const auto& p : pieces)
    if (std::fabs(ClipperLib::Area(p)) >= kMinArea) out.push_back(FromClipper(p));
  return out;
}

std::vector<std::vector<Vec2>> SpriteOutline::Trace(const engine::Sprite& sprite, float minTolerance) {
  const auto& texture = sprite.texture();
  if (!texture) return {};
  if (!texture->isReadable()) {
    engine::Log::Error("Texture " + texture->name + " is not readable");
    return {};
  }
  engine::Rect r = sprite.textureRect();
  engine::RectInt area{int(r.x), int(r.y), int(r.width), int(r.height)};
  std::vector<engine::Color32> pixels = texture->GetPixels32(area);
  if (pixels.empty()) return {};
  std::vector<uint8_t> solid(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) solid[i] = pixels[i].a > kAlphaCutoff;
  Vec2 pivot = sprite.pivot();
  float ppu = sprite.pixelsPerUnit();
  float tolerance = std::max(minTolerance, kRelativeTolerance * float(std::max(area.width, area.height)));
  auto paths = TraceMask(solid, area.width, area.height, tolerance);
  for (auto& path : paths)
    for (Vec2& p : path) p = (p - pivot) / ppu;
  return paths;
}

}  // namespace game
