#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a row or a column, `spacing` apart. With control on, a child's size on
// that axis is set from its min, preferred and flexible sizes; with force-expand, every
// child takes a share of the spare room as if it were flexible.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;

  void CalculateLayoutInputHorizontal() override {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, vertical_);
  }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, vertical_); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, vertical_); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, vertical_); }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  // Sizes of rectChildren()[index].
  void ChildSizes(size_t index, int axis, bool control, bool expand, float& min, float& preferred,
                  float& flexible) const;
  bool vertical_;
};

}  // namespace engine
