#pragma once
#include <map>
#include <vector>

#include "engine/base/Event.h"
#include "engine/input/KeyCode.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "game/photo/PhotoModeCameraInput.h"

namespace engine {
struct Touch;
class Transform;
}  // namespace engine

namespace game {

// Turns the frame's touches, mouse and keys into photo-camera input, and raises the two
// focus gestures: a tap and a hold. Input that begins on an interactive element of a
// registered interface root belongs to that element.
class PhotoModeInputRouter : public engine::Behaviour {
 public:
  struct TouchTrack {
    engine::Vec2 StartPosition;
    float StartTime = 0.0f;
    bool StartedOverUI = false;
    bool Moved = false;
    bool HoldFired = false;
    bool GestureOwned = false;
  };

  static constexpr const char* kTypeName = "PhotoModeInputRouter";

  float _tapSlopPixels = 24.0f;
  float _tapMaxDuration = 0.3f;
  engine::KeyCode _boostKey = engine::KeyCode::LeftShift;
  engine::KeyCode _rollLeftKey = engine::KeyCode::Q;
  engine::KeyCode _rollRightKey = engine::KeyCode::E;
  float _scrollZoomScale = 400.0f;

  engine::Event<engine::Vec2> OnFocusTap;
  engine::Event<engine::Vec2> OnFocusHold;
  bool Enabled = true;
  engine::Vec2 ExternalPan;


  static void Reflect(engine::ComponentType& t);

  PhotoModeCameraInput Sample(float unscaledDeltaTime, float rollKeySpeed);
  void RegisterInteractiveUiRoot(engine::Transform* root);
  void UnregisterInteractiveUiRoot(engine::Transform* root);
  void OnBoostDown() { _uiBoost = true; }
  void OnBoostUp() { _uiBoost = false; }
  void SetRollInput(float normalized);
  float HoldDuration() const { return _holdDuration; }
  void SetHoldDuration(float seconds) { _holdDuration = seconds < 0.1f ? 0.1f : seconds; }
  void ResetState();
  // Whether a screen point is over a control of a registered interface root.
  bool IsOverInteractiveUi(engine::Vec2 screenPoint);

  void OnDisable() override;

 private:
  void SampleTouches(PhotoModeCameraInput& input);
  void TrackFinger(const engine::Touch& touch, TouchTrack& track, PhotoModeCameraInput& input, float now);
  void SampleKeysAndMouse(PhotoModeCameraInput& input, float dt, float rollKeySpeed);
  void SampleMouse(PhotoModeCameraInput& input);
  float PinchStep(engine::Vec2 a, engine::Vec2 b);
  void DropTouches();

  float _holdDuration = 0.6f;
  float _uiRoll = 0.0f;
  bool _uiBoost = false;
  std::map<int, TouchTrack> _tracked;
  std::vector<int> _finished;
  std::vector<engine::Ref<engine::Transform>> _interactiveUiRoots;
  float _previousPinchDistance = 0.0f;
  bool _pinching = false;
  engine::Vec2 _mouseDownPosition;
  engine::Vec2 _mousePreviousPosition;
  float _mouseDownTime = 0.0f;
  bool _mouseDragging = false;
  bool _mouseMoved = false;
  bool _mouseHoldFired = false;
  // Per-frame gesture candidates, kept to avoid allocating every frame.
  struct Candidate {
    int fingerId;
    engine::Vec2 position;
  };
  std::vector<Candidate> _candidates;
};

}  // namespace game
