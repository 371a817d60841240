#pragma once
#include "engine/base/Vec2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Direct touches come from a touch screen or the test injection; emulated ones are made
// from the mouse on a desktop.
enum class TouchType { Direct, Emulated };

// One finger on the screen, in screen pixels with the origin at the bottom left.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  Vec2 deltaPosition;  // movement since the previous frame
  Vec2 rawPosition;    // where the finger came down
  TouchType type = TouchType::Direct;
};

}  // namespace engine
