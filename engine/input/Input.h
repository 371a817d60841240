#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

union SDL_Event;

namespace engine {

// A key press or typed text, in the order they happened this frame; key repeats count,
// which is what text editing wants (GetKeyDown does not repeat).
struct TypedInput {
  KeyCode key = KeyCode::None;  // None for text
  std::string text;             // UTF-8, empty for a key
  bool shift = false;           // modifiers held when it happened
  bool control = false;
};

// The frame's input: touches, mouse, wheel, keys and typed text. Events (from SDL or
// injected by tests) queue up and take effect together at the start of the next frame,
// so every reader in a frame sees the same state. Positions are screen pixels with the
// origin at the bottom left.
class Input {
 public:
  // Hooks the frame start; any use of Input does it too.
  static void Install();
  // Forgets all state and queued events (a clean start for tests).
  static void Reset();

  static int touchCount();
  static Touch GetTouch(int index);  // a default touch for an index out of range
  static const std::vector<Touch>& touches();
  static bool touchSupported();
  static bool multiTouchEnabled() { return true; }

  // Buttons: 0 left, 1 right, 2 middle.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  static Vec2 mouseDelta();
  // Wheel notches this frame, y positive away from the user.
  static Vec2 mouseScrollDelta();
  // True once a mouse has been seen (moved, pressed or injected).
  static bool mousePresent();

  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();
  static bool shiftHeld() { return GetKey(KeyCode::LeftShift) || GetKey(KeyCode::RightShift); }
  static bool controlHeld() { return GetKey(KeyCode::LeftControl) || GetKey(KeyCode::RightControl); }
  // Text typed this frame (UTF-8) and the ordered keys and text for editors.
  static const std::string& inputString();
  static const std::vector<TypedInput>& typedThisFrame();

  // "Mouse ScrollWheel" (0.1 per notch), "Mouse X"/"Mouse Y" (0.1 per pixel moved),
  // "Horizontal"/"Vertical" (-1, 0 or 1 from the arrows and WASD); 0 for other names.
  static float GetAxis(const std::string& name);

  // On a desktop the mouse also makes touches (see MouseTouchEmulation); on by default.
  static bool simulateTouchWithMouse();
  static void SetSimulateTouchWithMouse(bool on);

  // ---- injection (tests, and the SDL layer below) ----
  static void InjectMouseMove(Vec2 screenPosition);
  static void InjectMouseButton(int button, bool down);
  static void InjectMouseWheel(Vec2 notches);
  // A down for a key already held is a repeat: typed again, but no new GetKeyDown.
  static void InjectKey(KeyCode key, bool down);
  static void InjectText(const std::string& utf8);
  // A direct touch; Began adds the finger, Moved moves it, Ended/Canceled lift it.
  static void InjectTouch(int fingerId, TouchPhase phase, Vec2 screenPosition);

  // Turns one SDL event into input (and quit or focus requests for the application).
  // The frame start polls SDL itself while SDL video runs; a loop that polls on its own
  // hands each event here instead.
  static void ProcessSdlEvent(const SDL_Event& event);
  static void SetPollSdlEvents(bool poll);

  // Runs at the start of every frame; public for hosts that drive frames by hand.
  static void BeginFrame();
  // Counts the input frames since the program started; never reset, so a frame is told
  // from every earlier one, also across engine restarts.
  static uint64_t frameSerial();
};

}  // namespace engine
