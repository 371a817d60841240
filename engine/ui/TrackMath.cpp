/*
 * Turns a screen point into a clamped fraction along one axis of a track's rectangle.
 */
#include "engine/ui/TrackMath.h"

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool TrackMath::FractionAlong(const RectTransform* track, Vec2 screen, const Camera* camera, int axis, float& t) {
  Vec2 local;
  if (!track || !RectTransform::ScreenPointToLocalPointInRectangle(track, screen, camera, local)) return false;
  Rect r = track->rect();
  float size = Get(r.size(), axis);
  if (size <= 0) return false;
  // With min -50 and size 200, local 0 gives 50 / 200 = 0.25.
  t = Mathf::Clamp01((Get(local, axis) - Get(r.min(), axis)) / size);
  return true;
}

}  // namespace engine
