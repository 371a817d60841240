/*
 * Pixel edges of the safe area become anchor fractions: 50 and 950 on a 1000-wide screen give 0.05
 * and 0.95.
 */
#include "engine/ui/SafeArea.h"

#include "engine/input/ScreenInfo.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeArea::Fit() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Vec2 screen = ScreenInfo::size();
  Rect area = ScreenInfo::safeArea();
  Vec2 lo{area.xMin() / screen.x, area.yMin() / screen.y};
  Vec2 hi{area.xMax() / screen.x, area.yMax() / screen.y};
  // This runs every LateUpdate, so anchors are written only when they differ.
  if (rt->anchorMin() != lo || rt->anchorMax() != hi) rt->SetAnchors(lo, hi);
  if (rt->offsetMin() != Vec2{} || rt->offsetMax() != Vec2{}) {
    rt->SetSizeDelta({});
    rt->SetAnchoredPosition({});
  }
}

}  // namespace engine
