#pragma once
#include "engine/base/Vec2.h"

namespace game {

class PhysicalBehaviour;

// Cuts one body in two along a line, for weapons whose shot slices what it hits.
// SliceController (game/tools) derives from it and sets `active` while it lives.
class BodySlicer {
 public:
  static inline BodySlicer* active = nullptr;

  virtual ~BodySlicer() = default;

  virtual void SliceSingle(PhysicalBehaviour* body, engine::Vec2 a, engine::Vec2 b) = 0;
};

}  // namespace game
