/*
 * Turns a sprite into world-space quads for the render queue and reports its bounds. Emit splits
 * each axis into spans with AxisSpans and draws a quad for each pair of an x and a y span, so
 * simple, sliced and tiled drawing share one path. Simple mode takes its size from the sprite's
 * rectangle; the other modes use the renderer's own `size`.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// One span along an axis: local positions from the drawn rectangle's start, and the
// texel coordinates it shows.
struct Span {
  float p0, p1, t0, t1;
};

// Splits one axis of a sliced or tiled sprite into spans: the two borders keep their
// texel size (shrunk together when the drawn size is smaller than both), the middle is
// stretched or repeated.
std::vector<Span> AxisSpans(float size, float rectStart, float rectLength, float border0, float border1, float ppu,
                            bool tile) {
  std::vector<Span> spans;
  float b0 = border0 / ppu, b1 = border1 / ppu;
  // Both borders shrink by the same factor: 0.4 and 0.4 in a size of 0.4 give k = 0.5, so 0.2
  // each. Their texel ranges stay whole, so the border image is squeezed, not cut.
  if (b0 + b1 > size && b0 + b1 > 0) {
    float k = size / (b0 + b1);
    b0 *= k;
    b1 *= k;
  }
  float rectEnd = rectStart + rectLength;
  if (b0 > 0) spans.push_back({0, b0, rectStart, rectStart + border0});
  float m0 = b0, m1 = size - b1, t0 = rectStart + border0, t1 = rectEnd - border1;
  if (m1 > m0) {
    float tileLength = (t1 - t0) / ppu;
    // Borders that use up the whole rectangle leave no middle to repeat. A tile length of zero or
    // less would never advance the loop below, so one span is used instead.
    if (!tile || tileLength <= 0) {
      spans.push_back({m0, m1, t0, t1});
    } else {
      int tiles = 0;
      for (float p = m0; p < m1 && tiles < SpriteRenderer::kMaxTilesPerAxis; p += tileLength, ++tiles) {
        // The last tile is cut, not squeezed: a middle of 2.5 with tiles of 1 gives lengths 1, 1
        // and 0.5, the last showing half the tile's texels.
        float q = std::min(p + tileLength, m1);
        spans.push_back({p, q, t0, t0 + (q - p) * ppu});
      }
    }
  }
  if (b1 > 0) spans.push_back({size - b1, size, rectEnd - border1, rectEnd});
  return spans;
}

}  // namespace

SpriteRenderer::SpriteRenderer() { SetSharedMaterial(defaultMaterial()); }

// Made on the first call and shared, so a change to it shows in every renderer still using it.
// SpriteBatcher groups only items of the same material, which a shared instance allows.
const std::shared_ptr<Material>& SpriteRenderer::defaultMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto made = std::make_shared<Material>(Shader::spriteLit());
    made->name = "Sprite-Lit-Default";
    return made;
  }();
  return m;
}

Bounds SpriteRenderer::localBounds() const {
  if (!sprite) return {};
  Vec2 pivot = sprite->normalizedPivot();
  Vec2 drawn = drawMode == SpriteDrawMode::Simple ? sprite->rect().size() / sprite->pixelsPerUnit() : size;
  // Flipping mirrors around the pivot, which moves the centre of an off-centre sprite.
  Vec2 center{(0.5f - pivot.x) * drawn.x * (flipX ? -1.0f : 1.0f), (0.5f - pivot.y) * drawn.y * (flipY ? -1.0f : 1.0f)};
  // A negative `size` mirrors the centre but must not give negative extents, hence the absolute
  // values.
  return Bounds(Vec3(center), Vec3{std::fabs(drawn.x), std::fabs(drawn.y), 0});
}

Bounds SpriteRenderer::bounds() const {
  Bounds local = localBounds();
  const Transform* t = transform();
  if (!t || !sprite) return local;
  Affine2 m = t->localToWorld();
  Vec3 mn = local.min(), mx = local.max();
  Bounds world(Vec3(m.Apply({mn.x, mn.y})), Vec3{});
  // All four corners are needed, since under rotation any of them can become the extreme one.
  for (Vec2 corner : {Vec2{mx.x, mn.y}, Vec2{mn.x, mx.y}, Vec2{mx.x, mx.y}}) world.Encapsulate(Vec3(m.Apply(corner)));
  Vec3 c = world.center;
  // The corners are transformed in 2D, so depth is taken from the transform.
  world.center = {c.x, c.y, t->position().z};
  return world;
}

void SpriteRenderer::Emit(RenderQueue& queue) {
  if (!sprite || !sprite->texture()) return;
  const Transform* t = transform();
  Affine2 m = t->localToWorld();
  float z = t->position().z;
  DrawKey key = MakeKey(z);
  key.texture = sprite->texture().get();
  float texW = static_cast<float>(sprite->texture()->width()), texH = static_cast<float>(sprite->texture()->height());
  Rect r = sprite->rect();
  float ppu = sprite->pixelsPerUnit();
  Vec2 drawn = drawMode == SpriteDrawMode::Simple ? r.size() / ppu : size;
  Vec2 origin{-sprite->normalizedPivot().x * drawn.x, -sprite->normalizedPivot().y * drawn.y};
  // Without borders or tiling each axis yields a single span, so a simple sprite becomes one quad.
  Vec4 border = drawMode == SpriteDrawMode::Simple ? Vec4{} : sprite->border();
  bool tile = drawMode == SpriteDrawMode::Tiled;
  std::vector<Span> xs = AxisSpans(drawn.x, r.x, r.width, border.x, border.z, ppu, tile);
  std::vector<Span> ys = AxisSpans(drawn.y, r.y, r.height, border.y, border.w, ppu, tile);
  float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
  auto corner = [&](float px, float py, float tx, float ty) {
    // The sign is applied after the pivot offset, so flipping mirrors around the pivot.
    Vec2 local{(origin.x + px) * fx, (origin.y + py) * fy};
    Vec2 w = m.Apply(local);
    return SpriteVertex{{w.x, w.y, z}, {tx / texW, ty / texH}, color};
  };
  // Whole rows are dropped from the end of `ys`, the top before any flip, to limit the quads. With
  // no x spans the product is 0, so the division is never reached.
  if (xs.size() * ys.size() > kMaxQuads) ys.resize(std::max<size_t>(1, kMaxQuads / xs.size()));
  for (const Span& y : ys)
    for (const Span& x : xs) {
      // Corners go top-left, top-right, bottom-left, bottom-right, the order Sprite::vertices
      // uses.
      SpriteVertex quad[4] = {corner(x.p0, y.p1, x.t0, y.t1), corner(x.p1, y.p1, x.t1, y.t1),
                              corner(x.p0, y.p0, x.t0, y.t0), corner(x.p1, y.p0, x.t1, y.t0)};
      queue.AddQuad(key, quad);
    }
}

}  // namespace engine
