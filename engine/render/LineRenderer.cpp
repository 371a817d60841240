/*
 * Turns a list of points into a coloured, textured triangle mesh with mitred corners and hands it
 * to the render queue. Emit takes the points through WorldPoints, which moves them to world space
 * and leaves out non-finite ones, then points a StripStyle at the renderer's own curve and
 * gradient and calls EmitStrip. EmitStrip drops repeated points, measures the length along the
 * rest and pushes two vertices per point, offset by Miter. The width and colour setters work on
 * the two ends and rebuild the curve or gradient from them.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"

namespace engine {

namespace {

bool Finite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

Vec2 Flat(Vec3 p) { return {p.x, p.y}; }

// Unit direction of a segment, zero when its ends coincide on the x-y plane.
Vec2 Direction(Vec3 a, Vec3 b) {
  Vec2 d = Flat(b) - Flat(a);
  float len = d.magnitude();
  // The zero result is a signal: EmitStrip drops points by it and Miter treats it as a missing
  // segment.
  return len > 1e-6f ? d / len : Vec2{};
}

// The offset of one side of the strip at a point joining segments `in` and `out`.
// The mitre keeps both edges parallel to their segments; its length grows as 1/cos of
// half the turn, capped by kMiterLimit.
Vec2 Miter(Vec2 in, Vec2 out, float halfWidth) {
  // The end of an open line has a segment on one side only. Borrowing it for the missing side
  // makes the sum straight, so the end is cut square at exactly halfWidth.
  if (in.sqrMagnitude() == 0) in = out;
  if (out.sqrMagnitude() == 0) out = in;
  Vec2 normalOut = Vec2::Perpendicular(out);
  Vec2 sum = in + out;
  if (sum.sqrMagnitude() < 1e-8f) return normalOut * halfWidth;  // a full U-turn
  Vec2 miter = Vec2::Perpendicular(sum.normalized());
  float cosHalf = Vec2::Dot(miter, normalOut);
  // A 90 degree turn has cosHalf 0.707, so the corner reaches 1.41 half widths. With a limit of 4
  // the divisor stops at 0.25, which caps turns sharper than about 151 degrees.
  float len = halfWidth / std::max(cosHalf, 1.0f / LineRenderer::kMiterLimit);
  return miter * len;
}

}  // namespace

void EmitStrip(RenderQueue& queue, const DrawKey& key, std::span<const Vec3> input, bool loop,
               const StripStyle& style) {
  // Repeated points would give a segment with no direction; drop them.
  std::vector<Vec3> pts;
  // One extra slot for the repeated first point of a closed loop.
  pts.reserve(input.size() + 1);
  for (Vec3 p : input)
    if (pts.empty() || Direction(pts.back(), p).sqrMagnitude() > 0) pts.push_back(p);
  // If the last point already sits on the first, closing the loop would add a segment with no
  // direction.
  if (loop && pts.size() > 2 && Direction(pts.back(), pts.front()).sqrMagnitude() == 0) pts.pop_back();
  if (pts.size() < 2) return;
  // A loop needs three distinct points; with two it is drawn as an open line.
  bool closed = loop && pts.size() > 2;
  // The first point is repeated rather than shared because its two copies carry different t and u
  // values: 0 at the start, the full length at the end.
  if (closed) pts.push_back(pts.front());
  size_t n = pts.size();
  std::vector<float> along(n, 0.0f);
  // Points (0,0), (3,0), (3,1) give lengths 0, 3, 4, so t is 0, 0.75, 1. Depth does not count
  // towards length.
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + (Flat(pts[i]) - Flat(pts[i - 1])).magnitude();
  float total = along.back();
  std::vector<SpriteVertex> verts;
  verts.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    float t = total > 0 ? along[i] / total : 0.0f;
    // In a closed strip pts[n - 1] equals pts[0], so the segment entering the first point starts
    // at pts[n - 2]. Both copies of that point thus get the same pair of directions and the seam
    // meets at equal widths.
    Vec2 in = i > 0 ? Direction(pts[i - 1], pts[i]) : (closed ? Direction(pts[n - 2], pts[0]) : Vec2{});
    Vec2 out = i + 1 < n ? Direction(pts[i], pts[i + 1]) : (closed ? Direction(pts[0], pts[1]) : Vec2{});
    float width = (style.width ? style.width->Evaluate(t) : 1.0f) * style.widthMultiplier;
    // This must come before the clamp below, since std::max would pass a NaN through into the
    // vertices.
    if (!std::isfinite(width)) width = 0.0f;
    Vec2 side = Miter(in, out, std::max(width, 0.0f) * 0.5f);
    Color c = (style.color ? style.color->Evaluate(t) : Color::white()) * style.tint;
    float u = style.tile ? along[i] * style.tileScale : t * style.tileScale;
    Vec2 p = Flat(pts[i]);
    verts.push_back({{p.x + side.x, p.y + side.y, pts[i].z}, {u, 1.0f}, c});
    verts.push_back({{p.x - side.x, p.y - side.y, pts[i].z}, {u, 0.0f}, c});
  }
  std::vector<uint32_t> idx;
  idx.reserve((n - 1) * 6);
  for (uint32_t i = 0; i + 1 < n; ++i) {
    // Point i owns vertices 2i and 2i + 1, in the order pushed above. For i = 1 the triangles are
    // 2, 4, 3 and 3, 4, 5.
    uint32_t a = i * 2, b = a + 1, c = a + 2, d = a + 3;
    idx.insert(idx.end(), {a, c, b, b, c, d});
  }
  queue.AddMesh(key, verts, idx);
}

LineRenderer::LineRenderer() {
  SetSharedMaterial(defaultMaterial());
  // These two points differ only in z, so EmitStrip reduces them to one and a new line draws
  // nothing until its positions are set.
  positions_ = {{0, 0, 0}, {0, 0, 1}};
}

const std::shared_ptr<Material>& LineRenderer::defaultMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto made = std::make_shared<Material>(Shader::spriteUnlit());
    made->name = "Sprite-Unlit-Default";
    return made;
  }();
  return m;
}

void LineRenderer::SetPositionCount(int count) {
  positions_.resize(static_cast<size_t>(Mathf::Clamp(count, 0, kMaxPositions)));
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = position;
}

void LineRenderer::SetPositions(std::span<const Vec3> positions) {
  size_t n = std::min(positions.size(), static_cast<size_t>(kMaxPositions));
  positions_.assign(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(n));
}

void LineRenderer::SetWidths(float start, float end) {
  // Dividing by the multiplier makes startWidth() and endWidth() return what was asked: with
  // multiplier 2, widths 1 and 3 are stored as 0.5 and 1.5. A zero multiplier is replaced by 1
  // first.
  float m = widthMultiplier != 0 ? widthMultiplier : 1.0f;
  if (widthMultiplier == 0) widthMultiplier = 1.0f;
  widthCurve = AnimationCurve::Linear(0, start / m, 1, end / m);
}

void LineRenderer::SetStartWidth(float width) { SetWidths(width, endWidth()); }
void LineRenderer::SetEndWidth(float width) { SetWidths(startWidth(), width); }

void LineRenderer::SetStartColor(Color c) { colorGradient = Gradient::TwoColors(c, endColor()); }
void LineRenderer::SetEndColor(Color c) { colorGradient = Gradient::TwoColors(startColor(), c); }

std::vector<Vec3> LineRenderer::WorldPoints() const {
  std::vector<Vec3> out;
  out.reserve(positions_.size());
  const Transform* t = transform();
  Affine2 m = t && !useWorldSpace ? t->localToWorld() : Affine2{};
  // The 2D transform covers x and y only, so depth is shifted separately by the object's z.
  float z0 = t && !useWorldSpace ? t->position().z : 0.0f;
  for (Vec3 p : positions_) {
    if (!useWorldSpace && t) {
      Vec2 w = m.Apply({p.x, p.y});
      p = {w.x, w.y, p.z + z0};
    }
    // Checked after the transform, so a point made non-finite by it is left out too.
    if (Finite(p)) out.push_back(p);
  }
  return out;
}

Bounds LineRenderer::bounds() const {
  std::vector<Vec3> pts = WorldPoints();
  if (pts.empty()) return {};
  Bounds b(pts.front(), {});
  for (Vec3 p : pts) b.Encapsulate(p);
  // The strip reaches half its widest width (more at mitred corners) past its points.
  float widest = 0;
  for (const Keyframe& k : widthCurve.keys()) widest = std::max(widest, std::fabs(k.value));
  // A corner reaches at most kMiterLimit half widths to either side, so this is the total for both
  // sides: width 1 gives 2 each way, 4 across.
  float pad = widest * std::fabs(widthMultiplier) * kMiterLimit;
  if (std::isfinite(pad)) b.Expand(pad);
  return b;
}

void LineRenderer::Emit(RenderQueue& queue) {
  std::vector<Vec3> pts = WorldPoints();
  if (pts.size() < 2) return;
  StripStyle style;
  style.width = &widthCurve;
  style.widthMultiplier = widthMultiplier;
  style.color = &colorGradient;
  style.tile = textureMode == LineTextureMode::Tile;
  style.tileScale = textureScale.x;
  EmitStrip(queue, MakeKey(bounds().center.z), pts, loop, style);
}

}  // namespace engine
