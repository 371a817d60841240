#pragma once
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

// What the mouse did this frame, as the emulation needs it.
struct MouseFrame {
  Vec2 position;
  Vec2 delta;
  bool leftDown = false, leftHeld = false, leftUp = false;
  bool rightDown = false, rightHeld = false, rightUp = false;
  float wheel = 0.0f;  // notches, positive away from the user
};

// Makes touches out of the mouse on a desktop, the one place that decides the mapping:
// - the left button is the first finger (id 0): press, drag, release;
// - a right-button drag is a two-finger pan (ids 0 and 1 side by side, moving together);
// - the wheel is a two-finger pinch around the pointer: away from the user spreads the
//   fingers (zoom in), towards closes them. A pinch ends on the first frame without wheel.
// One gesture runs at a time; the first to start wins until it ends.
class MouseTouchEmulation {
 public:
  static constexpr float kPanHalfSpan = 40.0f;     // pixels between each pan finger and the pointer
  static constexpr float kPinchHalfSpan = 100.0f;  // pinch fingers' starting distance from the pointer
  static constexpr float kPinchPerNotch = 15.0f;   // how far one notch moves each pinch finger
  static constexpr float kMinPinchHalfSpan = 5.0f;

  // `touches` holds this frame's touches (last frame's ended ones already dropped);
  // the emulated ones are added, moved or ended here.
  void Update(const MouseFrame& mouse, std::vector<Touch>& touches);
  // Ends a running gesture (the setting was switched off, or the window lost the mouse).
  void Cancel(std::vector<Touch>& touches);
  void Reset();
  bool active() const { return gesture_ != Gesture::None; }

 private:
  enum class Gesture { None, Finger, Pan, Pinch };
  void Begin(std::vector<Touch>& touches, int fingerId, Vec2 at);
  void Move(std::vector<Touch>& touches, int fingerId, Vec2 to);
  void End(std::vector<Touch>& touches, int fingerId, TouchPhase phase);
  void UpdateFinger(const MouseFrame& mouse, std::vector<Touch>& touches);
  void UpdatePan(const MouseFrame& mouse, std::vector<Touch>& touches);
  void UpdatePinch(const MouseFrame& mouse, std::vector<Touch>& touches);

  Gesture gesture_ = Gesture::None;
  Vec2 pinchCentre_;
  float pinchHalfSpan_ = kPinchHalfSpan;
  float pendingWheel_ = 0.0f;
};

}  // namespace engine
