#pragma once
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/input/Touch.h"

namespace game {

// The one pointer every tool reads: the first finger, or the primary mouse button when
// the mouse makes no touches. On a desktop the mouse's own touches (a left press is one
// finger, a right drag or the wheel two) drive the same paths as real fingers.
class GameInput {
 public:
  static bool Down();
  static bool Hold();
  static bool Up();
  // The pointer in screen pixels: the first finger when one is down, else the mouse.
  static engine::Vec2 ScreenPosition();
  // The pointer converted by the main camera (its z is the camera's).
  static engine::Vec3 WorldPosition();
  // The first current touch, or an all-zero touch when no finger is down.
  static engine::Touch GetFirstTouch();
};

}  // namespace game
