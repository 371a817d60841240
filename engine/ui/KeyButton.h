#pragma once
#include "engine/input/KeyCode.h"
#include "engine/object/Behaviour.h"

namespace engine {

// Presses the button on its object when a key goes down (a phone's Back arrives as
// Escape), so long as the button could be pressed by the pointer and nobody is typing.
class KeyButton : public Behaviour {
 public:
  static constexpr const char* kTypeName = "KeyButton";
  KeyCode key = KeyCode::Escape;

  void Update() override;
};

}  // namespace engine
