/*
 * Turns the sprite's rect, border and texture and the transform's scale into shader values and
 * writes them to the renderer's property block. Each LateUpdate recomputes them with Compute,
 * compares them with the last pushed set in SameAsLast, and calls Push only on a difference.
 * OnEnable forgets the last set first, so enabling pushes again even when nothing has changed.
 */
#include "game/masking/NineSliceByTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace game {

namespace {

struct Ids {
  int color = engine::Shader::PropertyToID("_Color");
  int borderNorm = engine::Shader::PropertyToID("_BorderNorm");
  int scale = engine::Shader::PropertyToID("_Scale");
  int spriteSize = engine::Shader::PropertyToID("_SpriteSize");
  int rectUV = engine::Shader::PropertyToID("_RectUV");
  int tileCenter = engine::Shader::PropertyToID("_TileCenter");
  int tileDensity = engine::Shader::PropertyToID("_TileDensity");
};

const Ids& ids() {
  static const Ids all;
  return all;
}

// Squared distances under this count as no change.
constexpr float kSameSq = 1e-10f;

float Sq(float v) { return v * v; }
// A NaN component makes the comparison false, which is how a reset _last forces a push. A single
// component that moves by 0.0001 gives 1e-8 and counts as a change; 0.000001 gives 1e-12 and does
// not.
bool Near(engine::Vec4 a, engine::Vec4 b) { return Sq(a.x - b.x) + Sq(a.y - b.y) + Sq(a.z - b.z) + Sq(a.w - b.w) < kSameSq; }
bool Near(engine::Vec2 a, engine::Vec2 b) { return Sq(a.x - b.x) + Sq(a.y - b.y) < kSameSq; }
bool Near(engine::Color a, engine::Color b) { return Near(engine::Vec4{a.r, a.g, a.b, a.a}, engine::Vec4{b.r, b.g, b.b, b.a}); }

// Opposite borders that together exceed the limit shrink in proportion.
void ClampPair(float& a, float& b, float limit) {
  if (a + b > limit) {
    // With the limit 0.99, borders of 0.6 and 0.6 get k = 0.825 and become 0.495 each, which
    // leaves some centre between them.
    float k = limit / (a + b);
    a *= k;
    b *= k;
  }
}

}  // namespace

NineSliceByTransform::Values NineSliceByTransform::Compute(const engine::Sprite& sprite) const {
  engine::Vec3 s = useLossyScale ? transform()->lossyScale() : transform()->localScale();
  engine::Rect r = sprite.rect();
  engine::Vec4 border = sprite.border();
  float w = std::max(r.width, 1.0f);
  float h = std::max(r.height, 1.0f);
  Values v;
  v.color = _sr->color;
  // The border is ordered left, bottom, right, top in x, y, z, w. A 16 pixel border on a 64 pixel
  // wide rect becomes 0.25, and a negative border counts as 0.
  float left = std::max(border.x, 0.0f) / w, right = std::max(border.z, 0.0f) / w;
  float bottom = std::max(border.y, 0.0f) / h, top = std::max(border.w, 0.0f) / h;
  if (clampBorders) {
    ClampPair(left, right, kBorderLimit);
    ClampPair(bottom, top, kBorderLimit);
  }
  v.borderNorm = {left, bottom, right, top};
  // The sign is dropped, so mirroring the object changes no value and causes no push.
  v.scale = {std::abs(s.x), std::abs(s.y)};
  v.spriteSize = {r.width, r.height};
  float texW = sprite.texture() ? std::max(static_cast<float>(sprite.texture()->width()), 1.0f) : 1.0f;
  float texH = sprite.texture() ? std::max(static_cast<float>(sprite.texture()->height()), 1.0f) : 1.0f;
  v.rectUV = {r.x / texW, r.y / texH, r.width / texW, r.height / texH};
  // Packs the two centre flags into x and y and the densities into z and w; Push splits them again
  // into two shader properties.
  v.tiling = {tileCenterX ? 1.0f : 0.0f, tileCenterY ? 1.0f : 0.0f, std::max(tileDensity.x, kMinTileDensity),
              std::max(tileDensity.y, kMinTileDensity)};
  return v;
}

bool NineSliceByTransform::SameAsLast(const engine::Sprite& sprite, const Values& v) const {
  const Values& last = _last.value.values;
  // The id is compared as well, so swapping to another sprite with equal measurements still
  // pushes.
  return sprite.GetInstanceID() == _last.value.sprite && Near(v.color, last.color) &&
         Near(v.borderNorm, last.borderNorm) && Near(v.scale, last.scale) && Near(v.spriteSize, last.spriteSize) &&
         Near(v.rectUV, last.rectUV) && Near(v.tiling, last.tiling);
}

void NineSliceByTransform::Push(const Values& v) {
  // Starts from the renderer's current block, so properties set there by other code are carried
  // along with these.
  _sr->GetPropertyBlock(_mpb);
  _mpb.SetColor(ids().color, v.color);
  _mpb.SetVector(ids().borderNorm, v.borderNorm);
  _mpb.SetVector(ids().scale, {v.scale.x, v.scale.y, 0, 0});
  _mpb.SetVector(ids().spriteSize, {v.spriteSize.x, v.spriteSize.y, 0, 0});
  _mpb.SetVector(ids().rectUV, v.rectUV);
  _mpb.SetVector(ids().tileCenter, {v.tiling.x, v.tiling.y, 0, 0});
  _mpb.SetVector(ids().tileDensity, {v.tiling.z, v.tiling.w, 0, 0});
  _sr->SetPropertyBlock(_mpb);
}

void NineSliceByTransform::TryPushIfChanged() {
  // Without a sprite the last values stay remembered, so the same sprite coming back unchanged
  // causes no new push.
  if (!_sr || !_sr->sprite) return;
  const engine::Sprite* sprite = _sr->sprite.get();
  Values v = Compute(*sprite);
  if (SameAsLast(*sprite, v)) return;
  _last.value = {sprite->GetInstanceID(), v};
  Push(v);
}

void NineSliceByTransform::Awake() {
  if (!_sr) _sr = GetComponent<engine::SpriteRenderer>();
}

void NineSliceByTransform::OnEnable() {
  if (!_sr) _sr = GetComponent<engine::SpriteRenderer>();
  if (_sr && forceSimpleDrawMode && _sr->drawMode != engine::SpriteDrawMode::Simple)
    _sr->drawMode = engine::SpriteDrawMode::Simple;
  _last.value = {};
  TryPushIfChanged();
}

void NineSliceByTransform::LateUpdate() { TryPushIfChanged(); }

}  // namespace game
