/*
 * Runs a small state machine that turns mouse frames into emulated touches in the caller's list.
 * Update hands the frame to the running gesture or, if there is none, starts one; the gesture then
 * moves its fingers and finally marks them ended. The caller must call it once per frame, after
 * dropping ended touches and setting the rest to stationary with zero delta, because nothing here
 * does that.
 */
#include "engine/input/MouseTouchEmulation.h"

#include <algorithm>

namespace engine {

namespace {
// Matching the type keeps a real finger with the same id out of reach.
Touch* FindEmulated(std::vector<Touch>& touches, int fingerId) {
  for (Touch& t : touches)
    if (t.type == TouchType::Emulated && t.fingerId == fingerId) return &t;
  return nullptr;
}
}  // namespace

void MouseTouchEmulation::Begin(std::vector<Touch>& touches, int fingerId, Vec2 at) {
  Touch t;
  t.fingerId = fingerId;
  t.phase = TouchPhase::Began;
  t.position = at;
  t.rawPosition = at;
  t.type = TouchType::Emulated;
  touches.push_back(t);
}

void MouseTouchEmulation::Move(std::vector<Touch>& touches, int fingerId, Vec2 to) {
  Touch* t = FindEmulated(touches, fingerId);
  // Without motion the touch keeps the phase and zero delta the caller gave it.
  if (!t || to == t->position) return;
  t->deltaPosition = to - t->position;
  t->position = to;
  t->phase = TouchPhase::Moved;
}

void MouseTouchEmulation::End(std::vector<Touch>& touches, int fingerId, TouchPhase phase) {
  if (Touch* t = FindEmulated(touches, fingerId)) t->phase = phase;
}

void MouseTouchEmulation::Update(const MouseFrame& mouse, std::vector<Touch>& touches) {
  // A running gesture takes the whole frame, so a right press during a left drag is ignored and,
  // its edge lasting one frame, starts nothing later.
  switch (gesture_) {
    case Gesture::Finger: return UpdateFinger(mouse, touches);
    case Gesture::Pan: return UpdatePan(mouse, touches);
    case Gesture::Pinch: return UpdatePinch(mouse, touches);
    case Gesture::None: break;
  }
  if (mouse.leftDown) {
    gesture_ = Gesture::Finger;
    Begin(touches, 0, mouse.position);
  } else if (mouse.rightDown) {
    gesture_ = Gesture::Pan;
    Begin(touches, 0, mouse.position - Vec2{kPanHalfSpan, 0});
    Begin(touches, 1, mouse.position + Vec2{kPanHalfSpan, 0});
  } else if (mouse.wheel != 0.0f) {
    // The fingers land this frame; the notches spread or close them from the next one.
    gesture_ = Gesture::Pinch;
    pinchCentre_ = mouse.position;
    pinchHalfSpan_ = kPinchHalfSpan;
    Begin(touches, 0, pinchCentre_ - Vec2{pinchHalfSpan_, 0});
    Begin(touches, 1, pinchCentre_ + Vec2{pinchHalfSpan_, 0});
    pendingWheel_ = mouse.wheel;
  }
}

// Moves first, so the finger ends at the release position. Testing leftHeld as well handles a
// click applied within one frame: the touch begins in that frame, and the next one sees no leftUp
// but ends it.
void MouseTouchEmulation::UpdateFinger(const MouseFrame& mouse, std::vector<Touch>& touches) {
  Move(touches, 0, mouse.position);
  if (mouse.leftUp || !mouse.leftHeld) {
    End(touches, 0, TouchPhase::Ended);
    gesture_ = Gesture::None;
  }
}

// Both fingers shift by the same amount, so their 80 pixel distance stays constant and no pinch is
// mixed in.
void MouseTouchEmulation::UpdatePan(const MouseFrame& mouse, std::vector<Touch>& touches) {
  Move(touches, 0, mouse.position - Vec2{kPanHalfSpan, 0});
  Move(touches, 1, mouse.position + Vec2{kPanHalfSpan, 0});
  if (mouse.rightUp || !mouse.rightHeld) {
    End(touches, 0, TouchPhase::Ended);
    End(touches, 1, TouchPhase::Ended);
    gesture_ = Gesture::None;
  }
}

// Works from the stored centre, so pointer motion does not drag the pinch along. A start with 2
// notches puts the fingers at 100 pixels from the centre, then 130 in the next frame, and a
// following frame without wheel ends them.
void MouseTouchEmulation::UpdatePinch(const MouseFrame& mouse, std::vector<Touch>& touches) {
  float notches = pendingWheel_ + mouse.wheel;
  pendingWheel_ = 0.0f;
  if (notches == 0.0f) {
    End(touches, 0, TouchPhase::Ended);
    End(touches, 1, TouchPhase::Ended);
    gesture_ = Gesture::None;
    return;
  }
  // The lower limit keeps the fingers from meeting or crossing: -7 notches from 100 would give -5
  // and is held at 5.
  pinchHalfSpan_ = std::max(kMinPinchHalfSpan, pinchHalfSpan_ + notches * kPinchPerNotch);
  Move(touches, 0, pinchCentre_ - Vec2{pinchHalfSpan_, 0});
  Move(touches, 1, pinchCentre_ + Vec2{pinchHalfSpan_, 0});
}

void MouseTouchEmulation::Cancel(std::vector<Touch>& touches) {
  if (gesture_ == Gesture::None) return;
  End(touches, 0, TouchPhase::Canceled);
  // Finds nothing to change when the left-button gesture, which has just finger 0, is cancelled.
  End(touches, 1, TouchPhase::Canceled);
  gesture_ = Gesture::None;
}

// Leaves the touch list alone; Input::Reset empties it itself.
void MouseTouchEmulation::Reset() {
  gesture_ = Gesture::None;
  pendingWheel_ = 0.0f;
  pinchHalfSpan_ = kPinchHalfSpan;
}

}  // namespace engine
