/*
 * Builds one PhotoModeCameraInput per Sample call by adding up what the on-screen controls,
 * fingers, keys and mouse give. A finger keeps a TouchTrack under its id from press to lift, while
 * the mouse has its own set of fields; both tell taps and holds apart by distance moved and time
 * held. Sample should run once a frame, since it reads per-frame deltas and press edges.
 * ResetState forgets the gestures in progress, also when the component is disabled.
 */
#include "game/photo/PhotoModeInputRouter.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/photo/PhotoModePlatform.h"

namespace game {

using engine::Input;
using engine::KeyCode;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

void PhotoModeInputRouter::Reflect(engine::ComponentType& t) {
  t.Op("OnBoostDown", &PhotoModeInputRouter::OnBoostDown)
      .Op("OnBoostUp", &PhotoModeInputRouter::OnBoostUp)
      .Op("SetRollInput", &PhotoModeInputRouter::SetRollInput);
}

// The value stays until it is set again or the state is reset, so a control has to send 0 on
// release for the roll to stop.
void PhotoModeInputRouter::SetRollInput(float normalized) { _uiRoll = std::clamp(normalized, -1.0f, 1.0f); }

void PhotoModeInputRouter::RegisterInteractiveUiRoot(engine::Transform* root) {
  if (!root) return;
  if (std::ranges::find(_interactiveUiRoots, engine::Ref<engine::Transform>(root)) != _interactiveUiRoots.end()) return;
  _interactiveUiRoots.emplace_back(root);
}

void PhotoModeInputRouter::UnregisterInteractiveUiRoot(engine::Transform* root) {
  std::erase(_interactiveUiRoots, engine::Ref<engine::Transform>(root));
}

// With its track dropped, a finger still down is met again as unknown and ignored until lifted.
// Enabled and the registered roots are kept.
void PhotoModeInputRouter::ResetState() {
  _uiRoll = 0.0f;
  _uiBoost = false;
  _mouseDragging = _mouseMoved = _mouseHoldFired = false;
  ExternalPan = {};
  DropTouches();
}

void PhotoModeInputRouter::DropTouches() {
  _tracked.clear();
  _finished.clear();
  _pinching = false;
}

void PhotoModeInputRouter::OnDisable() { ResetState(); }

PhotoModeCameraInput PhotoModeInputRouter::Sample(float dt, float rollKeySpeed) {
  PhotoModeCameraInput input;
  // The on-screen roll and boost work even while the router is off.
  input.RollDelta = _uiRoll * rollKeySpeed * dt;
  input.Boost = _uiBoost;
  if (!Enabled) return input;
  if (ExternalPan.sqrMagnitude() > 1e-4f) input.PanAxis = ExternalPan;
  bool anyFinger = std::ranges::any_of(Input::touches(), [](const Touch& t) { return t.type == engine::TouchType::Direct; });
  if (anyFinger) SampleTouches(input);
  else DropTouches();
  if (!PhotoModePlatform::IsMobile()) SampleKeysAndMouse(input, dt, rollKeySpeed);
  // Keeps diagonals no faster than straight moves: D and W give (1, 1), length 1.41, cut to about
  // (0.71, 0.71). Shorter vectors keep their length, so a half-pushed stick stays at half.
  if (input.PanAxis.sqrMagnitude() > 1.0f) input.PanAxis = input.PanAxis.normalized();
  return input;
}

void PhotoModeInputRouter::SampleTouches(PhotoModeCameraInput& input) {
  float now = engine::Time::unscaledTime();
  _candidates.clear();
  Vec2 dragSum;
  for (const Touch& touch : Input::touches()) {
    // The mouse's own touches are read as the mouse.
    if (touch.type != engine::TouchType::Direct) continue;
    if (touch.phase == TouchPhase::Began) {
      // Where the finger goes down decides who owns the whole touch. A leftover track under the
      // same id is overwritten.
      _tracked[touch.fingerId] = TouchTrack{touch.position, now, IsOverInteractiveUi(touch.position)};
      continue;
    }
    auto it = _tracked.find(touch.fingerId);
    // A finger already down when the router first saw it is ignored until lifted.
    if (it == _tracked.end()) it = _tracked.emplace(touch.fingerId, TouchTrack{touch.position, now, true}).first;
    TouchTrack& track = it->second;
    TrackFinger(touch, track, input, now);
    bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    if (ended || track.StartedOverUI) continue;
    _candidates.push_back({touch.fingerId, touch.position});
    if (touch.phase == TouchPhase::Moved) dragSum += touch.deltaPosition;
  }
  // Erased only after the loop, because the loop body still uses its reference into the map after
  // TrackFinger has listed the finger as finished.
  for (int id : _finished) _tracked.erase(id);
  _finished.clear();
  // One finger drags, two or more pinch. During a pinch the summed drag is discarded, and dropping
  // below two fingers makes the next pinch measure afresh.
  if (_candidates.size() < 2) {
    _pinching = false;
    input.DragDelta += dragSum;
    return;
  }
  // The first two candidates form the pinch. Marking both as moved and owned keeps either finger
  // from giving a tap or a hold once the other lifts. Ended fingers are never candidates, so the
  // lookup finds existing tracks.
  for (size_t i = 0; i < 2; ++i) {
    TouchTrack& track = _tracked[_candidates[i].fingerId];
    track.Moved = true;
    track.GestureOwned = true;
  }
  input.ZoomDelta += PinchStep(_candidates[0].position, _candidates[1].position);
}

void PhotoModeInputRouter::TrackFinger(const Touch& touch, TouchTrack& track, PhotoModeCameraInput&, float now) {
  // Moved is not cleared again during a touch, so sliding back to the start point does not revive
  // the tap.
  if (Vec2::Distance(touch.position, track.StartPosition) > _tapSlopPixels) track.Moved = true;
  if (!track.Moved && !track.StartedOverUI && !track.HoldFired && now - track.StartTime >= _holdDuration) {
    track.HoldFired = true;
    OnFocusHold(touch.position);
  }
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
    // With the default times, a still finger lifted after 0.2 s gives a tap, one lifted after 0.45
    // s gives nothing, and one kept down for 0.6 s gives a hold instead.
    bool plain = !track.Moved && !track.StartedOverUI && !track.HoldFired && !track.GestureOwned;
    if (plain && now - track.StartTime <= _tapMaxDuration) OnFocusTap(touch.position);
    _finished.push_back(touch.fingerId);
  }
}

float PhotoModeInputRouter::PinchStep(Vec2 a, Vec2 b) {
  float d = Vec2::Distance(a, b);
  // The first frame only records the distance, so a pinch starts without a jump. Fingers going
  // from 200 to 230 pixels apart on the next frame give 30.
  if (!_pinching) {
    _pinching = true;
    _previousPinchDistance = d;
    return 0.0f;
  }
  float step = d - _previousPinchDistance;
  _previousPinchDistance = d;
  return step;
}

void PhotoModeInputRouter::SampleKeysAndMouse(PhotoModeCameraInput& input, float dt, float rollKeySpeed) {
  Vec2 pan;
  if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow)) pan.x += 1;
  if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow)) pan.x -= 1;
  if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow)) pan.y += 1;
  if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow)) pan.y -= 1;
  if (pan != Vec2{}) input.PanAxis += pan;
  if (Input::GetKey(_boostKey)) input.Boost = true;
  if (Input::GetKey(_rollLeftKey)) input.RollDelta -= dt * rollKeySpeed;
  if (Input::GetKey(_rollRightKey)) input.RollDelta += dt * rollKeySpeed;
  float scroll = Input::mouseScrollDelta().y;
  // At the default scale one scroll unit counts like two fingers spreading by 400 pixels.
  if (std::fabs(scroll) > 0.001f && !IsOverInteractiveUi(Input::mousePosition())) input.ZoomDelta += scroll * _scrollZoomScale;
  SampleMouse(input);
}

void PhotoModeInputRouter::SampleMouse(PhotoModeCameraInput& input) {
  Vec2 pointer = Input::mousePosition();
  float now = engine::Time::unscaledTime();
  if (Input::GetMouseButtonDown(0) && !IsOverInteractiveUi(pointer)) {
    _mouseDownPosition = _mousePreviousPosition = pointer;
    _mouseDownTime = now;
    _mouseDragging = true;
    _mouseMoved = _mouseHoldFired = false;
  }
  // A press that began over a control never set _mouseDragging, so it gives no drag, hold or tap
  // even after the pointer leaves the control.
  if (!_mouseDragging) return;
  if (Input::GetMouseButton(0)) {
    input.DragDelta += pointer - _mousePreviousPosition;
    _mousePreviousPosition = pointer;
    if (Vec2::Distance(pointer, _mouseDownPosition) > _tapSlopPixels) {
      _mouseMoved = true;
    } else if (!_mouseMoved && !_mouseHoldFired && now - _mouseDownTime >= _holdDuration) {
      _mouseHoldFired = true;
      OnFocusHold(_mouseDownPosition);
    }
    return;
  }
  _mouseDragging = false;
  if (!_mouseMoved && !_mouseHoldFired) OnFocusTap(pointer);
}

namespace {
// A control, a scroll view or anything that takes presses or drags.
bool IsInteractive(engine::GameObject* go) {
  if (go->GetComponent<engine::Selectable>() || go->GetComponent<engine::ScrollRect>()) return true;
  for (const auto& c : go->components())
    if (dynamic_cast<engine::IPointerDownHandler*>(c.get()) || dynamic_cast<engine::IDragHandler*>(c.get())) return true;
  return false;
}
}  // namespace

bool PhotoModeInputRouter::IsOverInteractiveUi(Vec2 screenPoint) {
  if (!engine::EventSystem::current()) return false;
  for (const engine::RaycastResult& hit : engine::EventSystem::RaycastAll(screenPoint)) {
    engine::GameObject* go = hit.gameObject.get();
    if (!go) continue;
    // Walked backwards so that erasing a root that no longer exists does not skip another one.
    for (size_t i = _interactiveUiRoots.size(); i-- > 0;) {
      engine::Transform* root = _interactiveUiRoots[i].get();
      if (!root) {
        _interactiveUiRoots.erase(_interactiveUiRoots.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      if (!go->transform()->IsChildOf(root)) continue;
      // The ray may hit a label or icon inside a control, so its parents are checked as well.
      for (engine::Transform* t = go->transform(); t; t = t->parent())
        if (IsInteractive(t->gameObject())) return true;
    }
  }
  return false;
}

}  // namespace game
