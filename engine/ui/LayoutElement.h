#pragma once
#include "engine/object/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

// Sizes set by hand for the layout, over what the object's graphics ask for (a higher
// priority). -1 leaves a value to the others.
class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  static constexpr const char* kTypeName = "LayoutElement";
  bool ignore = false;
  float minWidthValue = -1, minHeightValue = -1;
  float preferredWidthValue = -1, preferredHeightValue = -1;
  float flexibleWidthValue = -1, flexibleHeightValue = -1;
  int priority = 1;

  bool ignoreLayout() const override { return ignore; }
  float minWidth() const override { return minWidthValue; }
  float minHeight() const override { return minHeightValue; }
  float preferredWidth() const override { return preferredWidthValue; }
  float preferredHeight() const override { return preferredHeightValue; }
  float flexibleWidth() const override { return flexibleWidthValue; }
  float flexibleHeight() const override { return flexibleHeightValue; }
  int layoutPriority() const override { return priority; }
};

}  // namespace engine
