#pragma once
#include "engine/base/Vec2.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace game {

// A screen point in the parent of `rect`, measured from the parent's lower-left corner:
// the anchored position that puts a rectangle anchored there on the point.
inline engine::Vec2 AnchorPointInParent(const engine::RectTransform& rect, engine::Vec2 screen,
                                        const engine::Camera* eventCamera) {
  engine::RectTransform* parent = rect.parentRectTransform();
  if (!parent) return screen;
  engine::Vec2 local;
  engine::RectTransform::ScreenPointToLocalPointInRectangle(parent, screen, eventCamera, local);
  return local - parent->rect().min();
}

}  // namespace game
