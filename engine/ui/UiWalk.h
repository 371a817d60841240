#pragma once
#include <functional>

namespace engine {

class Canvas;
class Graphic;

// The order a canvas draws in: depth first through active objects in sibling order,
// a parent before its children. Hit tests use the same order, so what is drawn on top
// is hit first.
class UiWalk {
 public:
  // fn(graphic, depth, sortingOrder) for every enabled graphic under a root canvas;
  // depth counts up from 0 in drawing order, and a nested canvas that overrides
  // sorting passes its own order. fn must not reshape the hierarchy under the canvas.
  static void ForEachGraphic(Canvas* root, const std::function<void(Graphic&, int, int)>& fn);
};

}  // namespace engine
