#pragma once
#include <span>
#include <utility>

namespace engine {

class Component;
class ILayoutElement;
class RectTransform;

// An object's layout elements, each beside its component, in component order.
using LayoutElements = std::span<const std::pair<Component*, ILayoutElement*>>;

// Sizes an object asks for, merged over its ILayoutElement components (see there).
// axis 0 is horizontal, 1 vertical.
class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform* rect, int axis);
  // Never below the minimum.
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  static bool IgnoresLayout(const RectTransform* rect);
  // The same sizes from an object's elements gathered beforehand (a layout group keeps
  // its children's).
  static float GetMinSize(LayoutElements elements, int axis);
  static float GetPreferredSize(LayoutElements elements, int axis);
  static float GetFlexibleSize(LayoutElements elements, int axis);
};

}  // namespace engine
