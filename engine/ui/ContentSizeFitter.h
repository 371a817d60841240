#pragma once
#include "engine/object/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own rectangle to what its content asks for (a layout group's totals, a
// text's extent), on each axis as its mode says.
class ContentSizeFitter : public Behaviour, public ILayoutController {
 public:
  static constexpr const char* kTypeName = "ContentSizeFitter";
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  bool controlsSelf() const override { return true; }

 private:
  void Fit(int axis);
};

}  // namespace engine
