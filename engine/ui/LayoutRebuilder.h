#pragma once

namespace engine {

class GameObject;
class RectTransform;
class UiTree;

// Runs the layout of a subtree now: sizes are gathered bottom-up and set top-down, all
// of the horizontal axis before the vertical one. The canvases run it every frame
// before events and before drawing; call it after building UI to read the rectangles
// at once.
class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform* root);
  // The same over a tree kept between calls (a canvas's): only its components' own work
  // is done again while the hierarchy under the root keeps its shape.
  static void Rebuild(UiTree& tree, GameObject* root);
};

}  // namespace engine
