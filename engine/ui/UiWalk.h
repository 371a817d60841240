#pragma once
#include <functional>

#include "engine/base/Rect.h"
#include "engine/object/Transform.h"

namespace engine {

class Canvas;
class Graphic;

// The order a canvas draws in: depth first through active objects in sibling order,
// a parent before its children. Hit tests use the same order, so what is drawn on top
// is hit first.
class UiWalk {
 public:
  // Where a graphic's object stands: its localToWorld and its rectangle, null when the
  // object has no RectTransform.
  struct Placement {
    Affine2 localToWorld;
    const Rect* rect;
  };

  // fn(graphic, depth, sortingOrder) for every enabled graphic under a root canvas;
  // depth counts up from 0 in drawing order, and a nested canvas that overrides
  // sorting passes its own order. fn must not reshape the hierarchy under the canvas.
  static void ForEachGraphic(Canvas* root, const std::function<void(Graphic&, int, int)>& fn);
  // The same for the graphics `wants` takes, with each one's placement worked out on the
  // way down the tree, each object's from its parent's, as the object's own lookups up the
  // tree would give it. Depths and orders count every enabled graphic, as drawing does.
  static void ForEachPlacedGraphic(Canvas* root, const std::function<bool(const Graphic&)>& wants,
                                   const std::function<void(Graphic&, int, int, const Placement&)>& fn);
};

}  // namespace engine
