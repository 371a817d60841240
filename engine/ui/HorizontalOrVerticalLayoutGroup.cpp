/*
 * Lays children out one after another on the main axis and gives each the full breadth to align in
 * on the other. CalcAlongAxis adds up or compares child sizes and stores the totals;
 * SetChildrenAlongAxis reads them back on the main axis, so measuring must come before placing.
 * Both take their figures from ChildSizes, so a child is placed by the same rules it was measured
 * by.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::ChildSizes(size_t index, int axis, bool control, bool expand, float& min,
                                                 float& preferred, float& flexible) const {
  // An uncontrolled child reports its present size as both minimum and preferred, so the group
  // plans around it and leaves it as it is.
  if (!control) {
    RectTransform* child = rectChildren()[index];
    min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
    preferred = min;
    flexible = 0;
  } else {
    LayoutElements elements = childElements(index);
    min = LayoutUtility::GetMinSize(elements, axis);
    preferred = LayoutUtility::GetPreferredSize(elements, axis);
    flexible = LayoutUtility::GetFlexibleSize(elements, axis);
  }
  // Force-expand only raises the share to 1; a child that already asks for 3 keeps 3.
  if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  // True for the width of a column or the height of a row, where children lie beside the line and
  // do not add up.
  bool alongOtherAxis = isVertical != (axis == 1);
  const auto& children = rectChildren();
  for (size_t i = 0; i < children.size(); ++i) {
    float min, preferred, flexible;
    ChildSizes(i, axis, control, expand, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + pad, totalMin);
      totalPreferred = std::max(preferred + pad, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added a gap after every child, but n children have n - 1 gaps. An empty group has no
  // gap to take off and measures just its padding.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  // A child may prefer less than its minimum, so the preferred total is lifted to keep the range
  // between the two from turning negative.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  Rect r = rectTransform()->rect();
  float size = axis == 0 ? r.width : r.height;
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignment = AlignmentOnAxis(axis);
  bool alongOtherAxis = isVertical != (axis == 1);
  const auto& children = rectChildren();
  if (alongOtherAxis) {
    float inner = size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    for (size_t i = 0; i < children.size(); ++i) {
      RectTransform* child = children[i];
      float min, preferred, flexible;
      ChildSizes(i, axis, control, expand, min, preferred, flexible);
      // With 80 inside the padding, a minimum of 20 and a preferred size of 50, a child gets 50,
      // or all 80 if it is flexible.
      float required = std::clamp(inner, min, flexible > 0 ? size : preferred);
      float start = StartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
        // The child keeps its size and the alignment splits what is left: a child of 30 in a slot
        // of 80 at alignment 0.5 moves in by 25.
        SetChildAlongAxis(child, axis, start + (required - own) * alignment);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float perFlexible = 0;
  float surplus = size - TotalPreferred(axis);
  // Spare room goes to flexible children by weight: 100 spare over weights 1 and 3 gives 25 and
  // 75. If none is flexible, the whole line is shifted by the alignment instead, and the padding
  // comes off the total because StartOffset is given the content size alone.
  if (surplus > 0) {
    if (TotalFlexible(axis) == 0) pos = StartOffset(axis, TotalPreferred(axis) - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical()));
    else perFlexible = surplus / TotalFlexible(axis);
  }
  // Between the minimum and preferred totals, every child shrinks by the same fraction.
  float minToPreferred = 0;
  // Equal totals would divide by zero. With totals of 100 and 200 in a size of 150 the fraction is
  // 0.5, so a child ranging from 20 to 60 gets 40.
  if (TotalMin(axis) != TotalPreferred(axis))
    minToPreferred = Mathf::Clamp01((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)));
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform* child = children[i];
    float min, preferred, flexible;
    ChildSizes(i, axis, control, expand, min, preferred, flexible);
    float childSize = Mathf::Lerp(min, preferred, minToPreferred) + flexible * perFlexible;
    if (control) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
      SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment);
    }
    // The step is the slot's size, not the child's own, so an uncontrolled child that is smaller
    // or larger does not move the slots after it.
    pos += childSize + spacing;
  }
}

}  // namespace engine
