#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

// Base of the layout groups: places the active children (those not ignoring layout)
// inside this rectangle less the padding, in sibling order. A placed child is anchored
// to the group's top-left corner. The sizes it adds up are what it asks of its parent.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totals_[0][0]; }
  float preferredWidth() const override { return totals_[0][1]; }
  float flexibleWidth() const override { return totals_[0][2]; }
  float minHeight() const override { return totals_[1][0]; }
  float preferredHeight() const override { return totals_[1][1]; }
  float flexibleHeight() const override { return totals_[1][2]; }

  const std::vector<RectTransform*>& rectChildren() const { return children_; }
  // The layout elements of rectChildren()[index], gathered with it.
  LayoutElements childElements(size_t index) const { return childElements_[index]; }

 protected:
  RectTransform* rectTransform() const;
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  float TotalMin(int axis) const { return totals_[axis][0]; }
  float TotalPreferred(int axis) const { return totals_[axis][1]; }
  float TotalFlexible(int axis) const { return totals_[axis][2]; }
  float AlignmentOnAxis(int axis) const;
  // Where content of the given size (padding not included) starts on the axis.
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
  // The size alone, the child anchored as a placed child is.
  static void SetChildSizeAlongAxis(RectTransform* child, int axis, float size);

 private:
  // The active children with a RectTransform, with the components on each that may tell
  // the layout to leave it out and those that give its sizes; kept until the hierarchy
  // below this object changes shape. A copy belongs to another group and starts empty.
  struct KeptChildren {
    struct Child {
      RectTransform* rect;
      uint32_t ignorersBegin, ignorersEnd;
      uint32_t elementsBegin, elementsEnd;
    };
    KeptChildren() = default;
    KeptChildren(const KeptChildren&) {}
    KeptChildren& operator=(const KeptChildren&) { return *this; }
    std::vector<Child> children;
    std::vector<std::pair<Component*, ILayoutIgnorer*>> ignorers;
    std::vector<std::pair<Component*, ILayoutElement*>> elements;
    uint64_t version = 0;
    bool kept = false;
  };
  void KeepChildren();

  KeptChildren kept_;
  std::vector<RectTransform*> children_;
  std::vector<LayoutElements> childElements_;
  float totals_[2][3] = {};
};

}  // namespace engine
