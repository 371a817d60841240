/*
 * Builds the quads that show a sprite: a single quad, up to nine slices or a cropped part.
 * PopulateMesh picks the builder from the type, and each builder maps its quads into the part of
 * the texture that SpriteUv returns. With no sprite that is the full 0 to 1 range over the texture
 * from Graphic. PixelScale turns texels into canvas units for the preferred size and for sliced
 * borders, so the two stay in proportion.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
struct UvRect {
  Vec2 min{0, 0}, max{1, 1};
};

UvRect SpriteUv(const Sprite* s) {
  if (!s) return {};
  auto uv = s->uv();  // top-left, top-right, bottom-left, bottom-right
  // The bottom-left and top-right corners are enough to describe the range.
  return {uv[2], uv[1]};
}

Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

std::shared_ptr<Texture> Image::mainTexture() const {
  if (sprite && sprite->texture()) return sprite->texture();
  return Graphic::mainTexture();
}

// With 100 reference pixels per unit and a sprite at 50, a texel covers 2 units, so a sprite 64
// texels wide prefers 128.
float Image::PixelScale() const {
  Canvas* c = canvas();
  float ref = c ? c->referencePixelsPerUnit : 100.0f;
  float ppu = sprite ? sprite->pixelsPerUnit() : 100.0f;
  return ppu > 0 ? ref / ppu : 1.0f;
}

float Image::preferredWidth() const { return sprite ? sprite->rect().width * PixelScale() : 0.0f; }
float Image::preferredHeight() const { return sprite ? sprite->rect().height * PixelScale() : 0.0f; }

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  // With both anchors at one point the size delta is the whole size, not an amount added to a
  // stretched span.
  rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
  rt->SetSizeDelta({preferredWidth(), preferredHeight()});
}

void Image::PopulateMesh(UiMesh& mesh, float groupAlpha) const {
  if (!rectTransform()) return;
  Color c = finalColor(groupAlpha);
  // Sliced reads the sprite without a null check and relies on this test to keep images without
  // one away from it.
  bool bordered = sprite && sprite->border() != Vec4{};
  switch (type) {
    case ImageType::Sliced:
      if (bordered) return Sliced(mesh, c);
      return Simple(mesh, c);
    case ImageType::Filled: return Filled(mesh, c);
    case ImageType::Simple: return Simple(mesh, c);
  }
}

void Image::Simple(UiMesh& mesh, Color c) const {
  RectTransform* rt = rectTransform();
  Rect r = rt->rect();
  if (preserveAspect && sprite && sprite->rect().height > 0 && r.height > 0) {
    float spriteAspect = sprite->rect().width / sprite->rect().height;
    Vec2 size = r.size();
    // The side that is too long is cut: a square sprite in 200 by 100 gets 100 by 100, and a pivot
    // of 0.5 then moves its left edge in by 50.
    if (size.x / size.y > spriteAspect) size.x = size.y * spriteAspect;
    else size.y = size.x / spriteAspect;
    // The shrunk rectangle keeps the pivot where it was.
    Vec2 pivot = rt->pivot();
    Vec2 lo = r.min() + Vec2::Scale(r.size() - size, pivot);
    r = {lo.x, lo.y, size.x, size.y};
  }
  UvRect uv = SpriteUv(sprite.get());
  mesh.AddQuad(r.min(), r.max(), uv.min, uv.max, c);
}

void Image::Sliced(UiMesh& mesh, Color c) const {
  Rect r = rectTransform()->rect();
  Rect sr = sprite->rect();
  Vec4 b = sprite->border();  // left, bottom, right, top in texels
  float k = PixelScale();
  Vec2 lo{b.x * k, b.y * k}, hi{b.z * k, b.w * k};
  // Borders wider than the rectangle shrink together so they still meet.
  float sx = lo.x + hi.x > r.width && lo.x + hi.x > 0 ? r.width / (lo.x + hi.x) : 1.0f;
  float sy = lo.y + hi.y > r.height && lo.y + hi.y > 0 ? r.height / (lo.y + hi.y) : 1.0f;
  // Left and right borders of 20 each in a width of 20 are scaled by 0.5 to 10 each, so the inner
  // edges meet instead of crossing.
  lo = {lo.x * sx, lo.y * sy};
  hi = {hi.x * sx, hi.y * sy};
  UvRect uv = SpriteUv(sprite.get());
  Vec2 uvSize = uv.max - uv.min;
  float xs[4] = {r.xMin(), r.xMin() + lo.x, r.xMax() - hi.x, r.xMax()};
  float ys[4] = {r.yMin(), r.yMin() + lo.y, r.yMax() - hi.y, r.yMax()};
  // The texture is cut at the unscaled border, so a border squeezed on screen still shows all its
  // texels. A left border of 8 in a sprite 32 wide ends a quarter of the way across.
  float us[4] = {uv.min.x, uv.min.x + uvSize.x * b.x / sr.width, uv.max.x - uvSize.x * b.z / sr.width, uv.max.x};
  float vs[4] = {uv.min.y, uv.min.y + uvSize.y * b.y / sr.height, uv.max.y - uvSize.y * b.w / sr.height, uv.max.y};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !fillCenter) continue;
      // Slices with no width or height are left out, such as the middle column when the borders
      // meet.
      if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
      mesh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
    }
}

void Image::Filled(UiMesh& mesh, Color c) const {
  if (fillAmount_ <= 0.0f) return;
  Rect r = rectTransform()->rect();
  UvRect uv = SpriteUv(sprite.get());
  Vec2 t0{0, 0}, t1{1, 1};
  // The references choose the axis once, and the other axis keeps its full 0 to 1 span. An amount
  // of 0.25 covers 0 to 0.25 from origin 0 and 0.75 to 1 otherwise. The same fractions cut the
  // rectangle and the texture, so the picture is cropped, not squeezed.
  float& from = fillMethod == FillMethod::Horizontal ? t0.x : t0.y;
  float& to = fillMethod == FillMethod::Horizontal ? t1.x : t1.y;
  if (fillOrigin == 0) to = fillAmount_;
  else from = 1.0f - fillAmount_;
  mesh.AddQuad(Lerp(r.min(), r.max(), t0), Lerp(r.min(), r.max(), t1), Lerp(uv.min, uv.max, t0),
               Lerp(uv.min, uv.max, t1), c);
}

}  // namespace engine
