#pragma once
#include <cstdint>

#include "engine/input/KeyCode.h"
#include "engine/object/Behaviour.h"

namespace engine {

class Button;

// Presses the button on its object when a key goes down (a phone's Back arrives as
// Escape), so long as the button could be pressed by the pointer and nobody is typing.
// Of several pressable buttons bound to one key only the topmost presses: the one on the
// canvas drawn last, and of those on one canvas the one shown last. So Back closes the
// window in front before the button under it leaves the scene.
class KeyButton : public Behaviour {
 public:
  static constexpr const char* kTypeName = "KeyButton";
  KeyCode key = KeyCode::Escape;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Button* Pressable() const;
  int CanvasOrder() const;
  bool Outranks(const KeyButton& other) const;

  int64_t shownAt_ = 0;
};

}  // namespace engine
