/*
 * Translates SDL events into Input's injection calls and into application requests. Poll drains
 * SDL's event queue into Process, which a host may also call directly; Process converts
 * coordinates, buttons, keys and finger ids to the engine's terms. Nothing changes the frame's
 * input here, since the injected events wait until Input applies its queue. The finger table is
 * the one piece of state that links events to each other.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenInfo.h"

namespace engine {

namespace {
// SDL finger ids are large and device-made; games want 0, 1, 2... for as long as each
// finger stays down.
std::map<SDL_FingerID, int>& Fingers() {
  static std::map<SDL_FingerID, int> f;
  return f;
}

// Gives a new finger the lowest free number: with 0 and 2 in use, the next gets 1. Without
// allocate, an unknown finger gives -1.
int FingerId(SDL_FingerID id, bool allocate) {
  auto& f = Fingers();
  if (auto it = f.find(id); it != f.end()) return it->second;
  if (!allocate) return -1;
  int next = 0;
  while (std::any_of(f.begin(), f.end(), [&](const auto& entry) { return entry.second == next; })) ++next;
  f[id] = next;
  return next;
}

// SDL counts window points down from the top, the engine pixels up from the bottom. At scale 2 and
// height 1440, y = 100 becomes 1440 - 200 = 1240.
Vec2 FromWindowPoint(int x, int y) {
  float scale = ScreenInfo::pointScale();
  return {static_cast<float>(x) * scale, static_cast<float>(ScreenInfo::height()) - static_cast<float>(y) * scale};
}

// The numbers cannot be passed through, as SDL counts the middle button before the right one.
// Extra buttons give -1 and are dropped by Process.
int Button(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

KeyCode KeyFromSdl(SDL_Keycode k) {
  // The range casts rely on KeyCode listing letters, digits and function keys without gaps and in
  // SDL's order: SDLK_c is 2 past SDLK_a and lands on KeyCode::C.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  static const std::map<SDL_Keycode, KeyCode> table = {
      {SDLK_UP, KeyCode::UpArrow},       {SDLK_DOWN, KeyCode::DownArrow},     {SDLK_LEFT, KeyCode::LeftArrow},
      {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_RETURN, KeyCode::Return},      {SDLK_KP_ENTER, KeyCode::KeypadEnter},
      {SDLK_ESCAPE, KeyCode::Escape},    {SDLK_AC_BACK, KeyCode::Escape},     {SDLK_SPACE, KeyCode::Space},
      {SDLK_TAB, KeyCode::Tab},
      {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_DELETE, KeyCode::Delete},   {SDLK_INSERT, KeyCode::Insert},
      {SDLK_HOME, KeyCode::Home},        {SDLK_END, KeyCode::End},            {SDLK_PAGEUP, KeyCode::PageUp},
      {SDLK_PAGEDOWN, KeyCode::PageDown}, {SDLK_LSHIFT, KeyCode::LeftShift},  {SDLK_RSHIFT, KeyCode::RightShift},
      {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_RCTRL, KeyCode::RightControl}, {SDLK_LALT, KeyCode::LeftAlt},
      {SDLK_RALT, KeyCode::RightAlt},    {SDLK_MINUS, KeyCode::Minus},        {SDLK_EQUALS, KeyCode::Equals},
      {SDLK_COMMA, KeyCode::Comma},      {SDLK_PERIOD, KeyCode::Period},      {SDLK_SLASH, KeyCode::Slash},
      {SDLK_SEMICOLON, KeyCode::Semicolon}, {SDLK_QUOTE, KeyCode::Quote},     {SDLK_LEFTBRACKET, KeyCode::LeftBracket},
      {SDLK_RIGHTBRACKET, KeyCode::RightBracket}, {SDLK_BACKSLASH, KeyCode::Backslash},
      {SDLK_BACKQUOTE, KeyCode::BackQuote},
  };
  auto it = table.find(k);
  return it == table.end() ? KeyCode::None : it->second;
}

void ProcessFinger(const SDL_TouchFingerEvent& f, TouchPhase phase) {
  bool lifting = phase == TouchPhase::Ended;
  // Only a press may create an id; a motion or lift of a finger whose press was not seen is
  // ignored.
  int id = FingerId(f.fingerId, phase == TouchPhase::Began);
  if (id < 0) return;
  // Finger positions come as fractions of the window with y pointing down: (0.25, 0.25) on 1280 x
  // 720 becomes (320, 540).
  Vec2 p{f.x * static_cast<float>(ScreenInfo::width()), (1.0f - f.y) * static_cast<float>(ScreenInfo::height())};
  Input::InjectTouch(id, phase, p);
  // Frees the number after the lift is queued. Another finger may take it at once; Input holds
  // that press back until the lifted touch is gone.
  if (lifting) Fingers().erase(f.fingerId);
}

void ProcessWindow(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocused(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Application::SetFocused(false); break;
    case SDL_WINDOWEVENT_MINIMIZED: Application::SetPaused(true); break;
    case SDL_WINDOWEVENT_RESTORED: Application::SetPaused(false); break;
    default: break;
  }
}
}  // namespace

void SdlInputSource::Poll() {
  // Without SDL video there is no queue to drain, so headless runs rely on injected events alone.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  static bool hinted = false;
  if (!hinted) {
    // Touches arrive as touches; SDL's own touch-to-mouse copies would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    hinted = true;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) Process(e);
}

void SdlInputSource::Process(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: Application::Quit(); break;
    case SDL_WINDOWEVENT: ProcessWindow(e.window); break;
    case SDL_MOUSEMOTION:
      // Mouse events that SDL made from touches are skipped here too, as the finger events already
      // report them.
      if (e.motion.which != SDL_TOUCH_MOUSEID) Input::InjectMouseMove(FromWindowPoint(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || Button(e.button.button) < 0) break;
      // Queued before the button so that the press or release is applied at the spot where it
      // happened, even if no motion event came first.
      Input::InjectMouseMove(FromWindowPoint(e.button.x, e.button.y));
      Input::InjectMouseButton(Button(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped direction means the system reports reversed amounts; the factor turns them back
      // so that positive y stays away from the user.
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
#if SDL_VERSION_ATLEAST(2, 0, 18)
      // The precise fields keep fractions of a notch from smooth wheels and touchpads, which the
      // integer fields lose.
      Input::InjectMouseWheel(Vec2{e.wheel.preciseX, e.wheel.preciseY} * flip);
#else
      Input::InjectMouseWheel(Vec2{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)} * flip);
#endif
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Key repeats arrive as further SDL_KEYDOWN events and pass through; Input adds them to the
      // typed list without a new down edge.
      Input::InjectKey(KeyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT: Input::InjectText(e.text.text); break;
    case SDL_FINGERDOWN: ProcessFinger(e.tfinger, TouchPhase::Began); break;
    case SDL_FINGERMOTION: ProcessFinger(e.tfinger, TouchPhase::Moved); break;
    case SDL_FINGERUP: ProcessFinger(e.tfinger, TouchPhase::Ended); break;
    default: break;
  }
}

// The initialisation test comes first, so the device count is not asked for before SDL video runs.
bool SdlInputSource::touchDevicePresent() { return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetNumTouchDevices() > 0; }

}  // namespace engine
