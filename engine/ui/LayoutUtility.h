#pragma once

namespace engine {

class RectTransform;

// Sizes an object asks for, merged over its ILayoutElement components (see there).
// axis 0 is horizontal, 1 vertical.
class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform* rect, int axis);
  // Never below the minimum.
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  static bool IgnoresLayout(const RectTransform* rect);
};

}  // namespace engine
