/*
 * Combines the rectangles of an object's clipping ancestors, either into a yes or no for a point
 * or into one intersected screen rectangle. Both queries use the same upward walk and differ only
 * in what they do with each rectangle it reports.
 */
#include "engine/ui/Clipping.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
bool Clips(const GameObject* go) {
  auto* m = go->GetComponent<Mask>();
  auto* r = go->GetComponent<RectMask2D>();
  return (m && m->isActiveAndEnabled()) || (r && r->isActiveAndEnabled());
}

// Ancestors that clip, the object itself excluded: a mask does not hide its own face.
template <typename Fn>
void ForClippers(const GameObject* go, Fn&& fn) {
  for (const GameObject* o = go->parentObject(); o; o = o->parentObject()) {
    if (Clips(o))
      if (auto* rt = o->GetComponent<RectTransform>()) fn(*rt);
    // Checked after the clip test, so a mask on the root canvas itself still counts, while a
    // nested canvas does not end the walk.
    if (auto* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) return;
  }
}

Rect ScreenBounds(const RectTransform& rt, const Camera* camera) {
  auto corners = rt.GetWorldCorners();
  // Inverted infinities let the first corner set both bounds. The result is axis-aligned, so a
  // rotated rectangle yields a box larger than itself.
  Vec2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
  for (const Vec3& c : corners) {
    Vec2 s = RectTransform::WorldToScreen(c, camera);
    lo = Vec2::Min(lo, s);
    hi = Vec2::Max(hi, s);
  }
  return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}
}  // namespace

bool Clipping::PassesMasks(const GameObject* go, Vec2 screen, const Camera* camera) {
  bool inside = true;
  ForClippers(go, [&](const RectTransform& rt) {
    inside = inside && RectTransform::RectangleContainsScreenPoint(&rt, screen, camera);
  });
  return inside;
}

std::optional<Rect> Clipping::ScreenClipRect(const GameObject* go, const Camera* camera) {
  std::optional<Rect> clip;
  ForClippers(go, [&](const RectTransform& rt) {
    Rect r = ScreenBounds(rt, camera);
    if (!clip) {
      clip = r;
      return;
    }
    float x0 = std::max(clip->xMin(), r.xMin()), y0 = std::max(clip->yMin(), r.yMin());
    // Keeping the far edge at or beyond the near one makes disjoint rectangles zero-sized, not
    // negative: spans 0 to 10 and 20 to 30 give x0 = 20 and x1 = max(20, 10) = 20.
    float x1 = std::max(x0, std::min(clip->xMax(), r.xMax())), y1 = std::max(y0, std::min(clip->yMax(), r.yMax()));
    clip = Rect::MinMax(x0, y0, x1, y1);
  });
  return clip;
}

}  // namespace engine
