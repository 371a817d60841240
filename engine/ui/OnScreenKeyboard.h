#pragma once
#include <string>

namespace engine {

// Stand-in for a touch device's on-screen keyboard. A focused input field opens it
// when it is supported (off on a desktop, where keys arrive through Input); whoever
// plays the keyboard (a test, or a platform layer) edits `text` and finishes with Done
// or Cancel. The field follows the keyboard's text each frame.
class OnScreenKeyboard {
 public:
  enum class Status { Visible, Done, Canceled, LostFocus };

  static bool isSupported();
  static void SetSupported(bool supported);
  // Opens (or re-opens) the keyboard over the given text.
  static OnScreenKeyboard* Open(const std::string& text);
  // The open keyboard, or null.
  static OnScreenKeyboard* active();
  static void Close();

  std::string text;
  Status status = Status::Visible;
  void Done() { status = Status::Done; }
  void Cancel() { status = Status::Canceled; }
  bool visible() const { return status == Status::Visible; }
};

}  // namespace engine
