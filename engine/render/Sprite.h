#pragma once
#include <array>
#include <memory>

#include "engine/base/Rect.h"
#include "engine/object/Object.h"

namespace engine {

class Texture2D;

// A rectangle of a texture placed around a pivot, in world units of
// 1 / pixelsPerUnit per texel. Border (left, bottom, right, top, in texels) marks the
// edges that sliced drawing keeps unstretched.
class Sprite : public Object {
 public:
  // Pivot is relative to the rectangle: (0, 0) its bottom-left corner, (1, 1) its top
  // right. Null (with an error logged) for a missing texture or a rectangle outside it.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f, Vec4 border = {});

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Rect textureRect() const { return rect_; }
  Vec2 normalizedPivot() const { return pivot_; }
  // The pivot in texels from the rectangle's bottom-left corner.
  Vec2 pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vec4 border() const { return border_; }
  // Local bounds in world units, around the pivot.
  Bounds bounds() const;
  // Corners in local units, ordered top-left, top-right, bottom-left, bottom-right.
  std::array<Vec2, 4> vertices() const;
  // Texture coordinates in the same order.
  std::array<Vec2, 4> uv() const;

 private:
  Sprite() = default;
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vec2 pivot_;
  float pixelsPerUnit_ = 100.0f;
  Vec4 border_;
};

}  // namespace engine
