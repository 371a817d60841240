#pragma once

namespace engine {

class RectTransform;

// Runs the layout of a subtree now: sizes are gathered bottom-up and set top-down, all
// of the horizontal axis before the vertical one. The canvases run it every frame
// before events and before drawing; call it after building UI to read the rectangles
// at once.
class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine
