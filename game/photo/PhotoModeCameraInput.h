#pragma once
#include "engine/base/Vec2.h"

namespace game {

// One frame of photo-camera input.
struct PhotoModeCameraInput {
  // Screen pixels the drag moved this frame.
  engine::Vec2 DragDelta;
  // A steady pan direction, each axis -1..1, length at most 1.
  engine::Vec2 PanAxis;
  // Pinch distance change in screen pixels plus scaled wheel steps; positive zooms in.
  float ZoomDelta = 0.0f;
  // Degrees to roll this frame.
  float RollDelta = 0.0f;
  bool Boost = false;
};

}  // namespace game
