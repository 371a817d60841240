#pragma once
#include "engine/base/Vec2.h"

namespace engine {

class Camera;
class RectTransform;

// Shared sums of the controls that move along a track (slider, scroll bar).
class TrackMath {
 public:
  static void Set(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
  static float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
  // Where a screen point lies along the track's axis, 0 at its start and 1 at its end,
  // clamped. False when the point cannot be mapped into the track.
  static bool FractionAlong(const RectTransform* track, Vec2 screen, const Camera* camera, int axis, float& t);
};

}  // namespace engine
