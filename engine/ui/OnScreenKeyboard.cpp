/*
 * Holds the process's one on-screen keyboard: Open creates it if support is on, and Close or
 * switching support off destroys it.
 */
#include "engine/ui/OnScreenKeyboard.h"

#include <memory>

namespace engine {

namespace {
struct KeyboardState {
  bool supported = false;
  std::unique_ptr<OnScreenKeyboard> open;
};
KeyboardState& S() {
  static KeyboardState s;
  return s;
}
}  // namespace

bool OnScreenKeyboard::isSupported() { return S().supported; }
void OnScreenKeyboard::SetSupported(bool on) {
  S().supported = on;
  if (!on) Close();
}

OnScreenKeyboard* OnScreenKeyboard::Open(const std::string& text) {
  if (!S().supported) return nullptr;
  // Destroys a keyboard already open, so pointers got from earlier calls must not be used
  // afterwards.
  S().open = std::make_unique<OnScreenKeyboard>();
  S().open->text = text;
  return S().open.get();
}

OnScreenKeyboard* OnScreenKeyboard::active() { return S().open.get(); }
void OnScreenKeyboard::Close() { S().open.reset(); }

}  // namespace engine
