/*
 * Checks and stores a sprite's texture rectangle, then derives its local geometry and texture
 * coordinates from it on request. Sizes in texels become units by dividing by pixelsPerUnit, and
 * the pivot sits at the local origin. Corners and texture coordinates share one order, so they can
 * be paired by index.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       Vec4 border) {
  if (!texture) {
    Log::Error("Sprite.Create: no texture");
    return nullptr;
  }
  // Written as a negated test so that a NaN width or height is rejected along with zero and
  // negative ones.
  if (!(rect.width > 0 && rect.height > 0) || rect.x < 0 || rect.y < 0 || rect.xMax() > texture->width() ||
      rect.yMax() > texture->height()) {
    Log::Error("Sprite.Create: rectangle outside texture '" + texture->name + "'");
    return nullptr;
  }
  if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) {
    Log::Warning("Sprite.Create: pixels per unit must be positive; using 100");
    pixelsPerUnit = 100.0f;
  }
  std::shared_ptr<Sprite> s(new Sprite());
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot.IsFinite() ? pivot : Vec2{0.5f, 0.5f};
  s->pixelsPerUnit_ = pixelsPerUnit;
  // Borders wider than the rectangle would fold the slices over each other.
  s->border_ = {std::clamp(border.x, 0.0f, rect.width), std::clamp(border.y, 0.0f, rect.height),
                std::clamp(border.z, 0.0f, rect.width), std::clamp(border.w, 0.0f, rect.height)};
  // Read through `texture_`, since the `texture` parameter was moved from above.
  s->name = s->texture_->name;
  return s;
}

Bounds Sprite::bounds() const {
  Vec2 size = rect_.size() / pixelsPerUnit_;
  // The centre is measured from the pivot: 200 by 100 texels at 100 per unit with pivot (0, 0)
  // gives size (2, 1) and centre (1, 0.5).
  Vec2 center = Vec2{(0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y};
  return Bounds(Vec3(center), Vec3(size));
}

std::array<Vec2, 4> Sprite::vertices() const {
  Vec2 size = rect_.size() / pixelsPerUnit_;
  float left = -pivot_.x * size.x, bottom = -pivot_.y * size.y;
  float right = left + size.x, top = bottom + size.y;
  return {Vec2{left, top}, Vec2{right, top}, Vec2{left, bottom}, Vec2{right, bottom}};
}

std::array<Vec2, 4> Sprite::uv() const {
  float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  // v grows with the rectangle's y, so v1 belongs to the top corners. A 64 by 32 rectangle at (64,
  // 0) in a 128 by 64 texture spans u 0.5 to 1 and v 0 to 0.5.
  float u0 = rect_.x / w, u1 = rect_.xMax() / w, v0 = rect_.y / h, v1 = rect_.yMax() / h;
  return {Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u0, v0}, Vec2{u1, v0}};
}

}  // namespace engine
