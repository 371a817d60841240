/*
 * Gathers input events in a queue and turns them into one consistent state per frame. The Inject
 * methods, called by the SDL layer or by tests, append to the queue; BeginFrame, hooked to the
 * runtime's frame start by S(), clears the last frame's edges, polls SDL, applies the queue and
 * lets the mouse emulation add touches. Readers such as GetKey and touches look at the shared
 * InputState. Events that would hide a press are put back and applied a frame later, so short
 * gestures keep their separate steps.
 */
#include "engine/input/Input.h"

#include <array>
#include <bitset>

#include "engine/input/MouseTouchEmulation.h"
#include "engine/input/SdlInputSource.h"
#include "engine/object/Runtime.h"

namespace engine {

namespace {
constexpr int kButtons = 3;
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

// One waiting event; kind decides which of the other fields carry meaning. vec is a position for
// moves and touches, but an amount for the wheel.
struct Queued {
  enum Kind { MouseMove, MouseButton, Wheel, Key, Text, TouchEvent } kind;
  Vec2 vec;
  int index = 0;  // button, finger id or key
  bool down = false;
  TouchPhase phase = TouchPhase::Began;
  std::string text;
};

// held lasts across frames, while down and up are edges that BeginFrame clears. A press and
// release applied in one frame leave both edges set and held false.
struct InputState {
  std::bitset<kKeys> held, down, up;
  std::array<bool, kButtons> buttonHeld{}, buttonDown{}, buttonUp{};
  Vec2 mouse, mouseDelta, wheel;
  bool mousePresent = false;
  std::string text;
  std::vector<TypedInput> typed;
  std::vector<Touch> touches;
  std::vector<Queued> queue;
  MouseTouchEmulation emulation;
  bool emulate = true;
  bool pollSdl = true;
  bool hooked = false;
};

// Every access goes through here, which is how any use of Input installs the frame hook. hooked is
// set before subscribing, so a nested call cannot subscribe twice, and Reset leaves it set for the
// same reason.
InputState& S() {
  static InputState s;
  if (!s.hooked) {
    s.hooked = true;
    Runtime::Get().onBeginFrame += [] { Input::BeginFrame(); };
  }
  return s;
}

// Values out of range, negative ones included after the cast, share slot 0 with KeyCode::None.
// ApplyKey refuses slot 0, so queries for such keys answer false.
size_t KeyIndex(KeyCode k) {
  size_t i = static_cast<size_t>(k);
  return i < kKeys ? i : 0;
}

bool ValidButton(int b) { return b >= 0 && b < kButtons; }

// Checks the type as well as the id because emulated touches use ids 0 and 1 too. The pointer goes
// stale once a touch is added or erased.
Touch* FindDirect(int fingerId) {
  for (Touch& t : S().touches)
    if (t.type == TouchType::Direct && t.fingerId == fingerId) return &t;
  return nullptr;
}

// Last frame's lifted fingers go; the rest hold still until an event moves them.
void AdvanceTouches() {
  auto& touches = S().touches;
  std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
}

// False when the event must wait a frame: a finger that came down this frame keeps its
// Began phase for the frame, so a lift in the same frame is seen on the next one.
bool ApplyTouch(const Queued& e) {
  Touch* t = FindDirect(e.index);
  switch (e.phase) {
    case TouchPhase::Began:
      if (!t) {
        // phase and type keep Touch's defaults here; the emulation sets its own explicitly.
        Touch nt;
        nt.fingerId = e.index;
        nt.position = nt.rawPosition = e.vec;
        S().touches.push_back(nt);
        return true;
      }
      [[fallthrough]];  // a second Began for a finger already down is a move
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (!t) return true;
      // The finger was lifted in this frame and its touch is still listed. A new press reusing the
      // id waits until AdvanceTouches has removed the old touch, then starts as a fresh one.
      if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
      // Adds up several moves in a frame: from x = 10 to 14 and then 20 gives 4 + 6 = 10, as
      // AdvanceTouches set the delta to zero first.
      t->deltaPosition += e.vec - t->position;
      t->position = e.vec;
      // A finger that landed this frame stays Began even if it already moved, so readers do not
      // miss the press; the motion still shows in deltaPosition.
      if (t->phase != TouchPhase::Began && t->deltaPosition != Vec2{}) t->phase = TouchPhase::Moved;
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (!t) return true;
      if (t->phase == TouchPhase::Began) return false;
      // The lift carries a position of its own, so the last stretch of a drag counts before the
      // phase changes.
      t->deltaPosition += e.vec - t->position;
      t->position = e.vec;
      t->phase = e.phase;
      return true;
  }
  return true;
}

bool ShiftHeld() {
  return S().held[KeyIndex(KeyCode::LeftShift)] || S().held[KeyIndex(KeyCode::RightShift)];
}
bool ControlHeld() {
  return S().held[KeyIndex(KeyCode::LeftControl)] || S().held[KeyIndex(KeyCode::RightControl)];
}

// A release without a known press is ignored, so no up edge appears for it. Keys the SDL layer
// cannot map arrive as None and stop at the slot 0 test.
void ApplyKey(const Queued& e) {
  size_t k = KeyIndex(static_cast<KeyCode>(e.index));
  if (k == 0) return;
  auto& s = S();
  if (e.down) {
    if (!s.held[k]) s.down[k] = true;
    // Set before the modifiers are read below, so a Shift press is itself recorded with shift
    // true.
    s.held[k] = true;
    s.typed.push_back({static_cast<KeyCode>(e.index), {}, ShiftHeld(), ControlHeld()});
  } else if (s.held[k]) {
    s.held[k] = false;
    s.up[k] = true;
  }
}

// Indexes the arrays without a check; InjectMouseButton lets only valid buttons into the queue.
void ApplyButton(const Queued& e) {
  auto& s = S();
  s.mousePresent = true;
  if (e.down) {
    if (!s.buttonHeld[e.index]) s.buttonDown[e.index] = true;
    s.buttonHeld[e.index] = true;
  } else if (s.buttonHeld[e.index]) {
    s.buttonHeld[e.index] = false;
    s.buttonUp[e.index] = true;
  }
}

// Applies the queue in order; what must wait a frame stays queued.
void ApplyQueue() {
  auto& s = S();
  std::vector<Queued> queue;
  // Events put back go into the emptied s.queue, not into the list being walked. They keep their
  // order and stand ahead of whatever arrives before the next frame.
  queue.swap(s.queue);
  Vec2 mouseBefore = s.mouse;
  // A press is seen where the button went down: the moves queued after it in the same
  // frame (a quick drag's first motion) wait for the next frame, so the press frame's
  // pointer still lies on what was pressed.
  // A button let go after such a move waits with it; one let go where it was pressed is a
  // click within the frame.
  bool pressed = false, held = false;
  for (Queued& e : queue) {
    bool mouse = e.kind == Queued::MouseMove || e.kind == Queued::MouseButton;
    // Once one mouse event is held, the later moves and buttons follow it to keep their order.
    // Press at x = 10, move to 30, release: this frame shows the press at 10, the next a delta of
    // 20 and the release. Keys, wheel and touches are not held by this.
    if (mouse && (held || (pressed && e.kind == Queued::MouseMove))) {
      held = true;
      s.queue.push_back(std::move(e));
      continue;
    }
    // Must look at buttonHeld before ApplyButton changes it; a repeated down for a held button is
    // no new press and holds nothing back.
    if (e.kind == Queued::MouseButton && e.down && !s.buttonHeld[e.index]) pressed = true;
    switch (e.kind) {
      case Queued::MouseMove:
        s.mouse = e.vec;
        s.mousePresent = true;
        break;
      case Queued::MouseButton: ApplyButton(e); break;
      case Queued::Wheel:
        s.wheel += e.vec;
        s.mousePresent = true;
        break;
      case Queued::Key: ApplyKey(e); break;
      case Queued::Text:
        s.text += e.text;
        s.typed.push_back({KeyCode::None, e.text, ShiftHeld(), ControlHeld()});
        break;
      case Queued::TouchEvent:
        if (!ApplyTouch(e)) s.queue.push_back(std::move(e));
        break;
    }
  }
  // Net motion of the moves applied this frame; moves held back count in the frame that applies
  // them. Being assigned every frame, it needs no clearing in BeginFrame.
  s.mouseDelta = s.mouse - mouseBefore;
}

bool HasDirectTouch() {
  for (const Touch& t : S().touches)
    if (t.type == TouchType::Direct) return true;
  return false;
}

// Runs after ApplyQueue because it needs this frame's button edges and must know about real
// fingers first. Just the vertical wheel takes part.
void Emulate() {
  auto& s = S();
  if (!s.emulate) return;
  // A real finger on the screen takes over; the mouse gesture in flight is cancelled.
  if (HasDirectTouch()) {
    s.emulation.Cancel(s.touches);
    return;
  }
  MouseFrame m;
  m.position = s.mouse;
  m.delta = s.mouseDelta;
  m.leftDown = s.buttonDown[0];
  m.leftHeld = s.buttonHeld[0];
  m.leftUp = s.buttonUp[0];
  m.rightDown = s.buttonDown[1];
  m.rightHeld = s.buttonHeld[1];
  m.rightUp = s.buttonUp[1];
  m.wheel = s.wheel.y;
  s.emulation.Update(m, s.touches);
}

void Enqueue(Queued e) { S().queue.push_back(std::move(e)); }

// Kept outside InputState so that Reset cannot touch it; the first frame gets serial 1.
uint64_t g_frameSerial = 0;
}  // namespace

uint64_t Input::frameSerial() { return g_frameSerial; }

void Input::Install() { S(); }

// Restores emulation to on, but leaves the frame hook and the SDL polling choice as they are.
void Input::Reset() {
  auto& s = S();
  s.held.reset();
  s.down.reset();
  s.up.reset();
  s.buttonHeld = s.buttonDown = s.buttonUp = {};
  s.mouse = s.mouseDelta = s.wheel = {};
  s.mousePresent = false;
  s.text.clear();
  s.typed.clear();
  s.touches.clear();
  s.queue.clear();
  s.emulation.Reset();
  s.emulate = true;
}

// The order matters: edges are cleared and ended touches dropped before new events arrive, polling
// comes before ApplyQueue so that fresh SDL events count in this frame, and emulation sees the
// finished mouse state.
void Input::BeginFrame() {
  auto& s = S();
  ++g_frameSerial;
  s.down.reset();
  s.up.reset();
  s.buttonDown = s.buttonUp = {};
  s.wheel = {};
  s.text.clear();
  s.typed.clear();
  AdvanceTouches();
  if (s.pollSdl) SdlInputSource::Poll();
  ApplyQueue();
  Emulate();
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
  const auto& t = S().touches;
  return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}
// Refers to the live list, which changes at the next frame start; copy it to keep a frame's
// touches.
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::touchSupported() { return SdlInputSource::touchDevicePresent(); }

bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().buttonDown[b]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().buttonHeld[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().buttonUp[b]; }
Vec2 Input::mousePosition() { return S().mouse; }
Vec2 Input::mouseDelta() { return S().mouseDelta; }
Vec2 Input::mouseScrollDelta() { return S().wheel; }
bool Input::mousePresent() { return S().mousePresent; }

bool Input::GetKeyDown(KeyCode k) { return S().down[KeyIndex(k)]; }
bool Input::GetKey(KeyCode k) { return S().held[KeyIndex(k)]; }
bool Input::GetKeyUp(KeyCode k) { return S().up[KeyIndex(k)]; }
bool Input::anyKey() { return S().held.any() || GetMouseButton(0) || GetMouseButton(1) || GetMouseButton(2); }
bool Input::anyKeyDown() {
  return S().down.any() || GetMouseButtonDown(0) || GetMouseButtonDown(1) || GetMouseButtonDown(2);
}
const std::string& Input::inputString() { return S().text; }
const std::vector<TypedInput>& Input::typedThisFrame() { return S().typed; }

float Input::GetAxis(const std::string& name) {
  // Opposite keys cancel out: LeftArrow with D gives 1 - 1 = 0, and both keys for one direction
  // still give 1.
  auto axis = [](KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    return static_cast<float>((GetKey(pos1) || GetKey(pos2)) - (GetKey(neg1) || GetKey(neg2)));
  };
  if (name == "Mouse ScrollWheel") return S().wheel.y * 0.1f;
  if (name == "Mouse X") return S().mouseDelta.x * 0.1f;
  if (name == "Mouse Y") return S().mouseDelta.y * 0.1f;
  if (name == "Horizontal") return axis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
  if (name == "Vertical") return axis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
  return 0.0f;
}

bool Input::simulateTouchWithMouse() { return S().emulate; }
void Input::SetSimulateTouchWithMouse(bool on) {
  auto& s = S();
  // Emulate returns early once the setting is off, so a running gesture has to be cancelled now or
  // its touches would stay in the list.
  if (s.emulate && !on) s.emulation.Cancel(s.touches);
  s.emulate = on;
}

void Input::InjectMouseMove(Vec2 p) { Enqueue({.kind = Queued::MouseMove, .vec = p}); }
void Input::InjectMouseButton(int button, bool down) {
  if (ValidButton(button)) Enqueue({.kind = Queued::MouseButton, .index = button, .down = down});
}
void Input::InjectMouseWheel(Vec2 notches) { Enqueue({.kind = Queued::Wheel, .vec = notches}); }
void Input::InjectKey(KeyCode key, bool down) {
  Enqueue({.kind = Queued::Key, .index = static_cast<int>(key), .down = down});
}
void Input::InjectText(const std::string& utf8) {
  if (!utf8.empty()) Enqueue({.kind = Queued::Text, .text = utf8});
}
void Input::InjectTouch(int fingerId, TouchPhase phase, Vec2 p) {
  Enqueue({.kind = Queued::TouchEvent, .vec = p, .index = fingerId, .phase = phase});
}

void Input::ProcessSdlEvent(const SDL_Event& event) {
  // Installs the frame hook even when the event queues nothing, such as a focus change.
  S();
  SdlInputSource::Process(event);
}
void Input::SetPollSdlEvents(bool poll) { S().pollSdl = poll; }

}  // namespace engine
