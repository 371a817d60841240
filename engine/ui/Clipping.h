#pragma once
#include <optional>

#include "engine/base/Rect.h"

namespace engine {

class Camera;
class GameObject;

// The clipping that Mask and RectMask2D components above an object impose.
class Clipping {
 public:
  // True when every clipping ancestor (up to the root canvas) contains the point.
  static bool PassesMasks(const GameObject* go, Vec2 screen, const Camera* camera);
  // The screen rectangle the ancestors leave visible; empty optional when nothing
  // clips. A zero-sized result hides the object entirely.
  static std::optional<Rect> ScreenClipRect(const GameObject* go, const Camera* camera);
};

}  // namespace engine
