/*
 * Keeps a process-wide list of enabled key buttons and lets one of them turn a key press into a
 * button press. OnEnable and OnDisable maintain the list. Update runs per instance: it checks the
 * key and its own button, then this frame's record, and yields to a pressable rival on the same
 * key that outranks it.
 */
#include "engine/ui/KeyButton.h"

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"

namespace engine {

namespace {
std::vector<KeyButton*>& Shown() {
  static std::vector<KeyButton*> shown;
  return shown;
}
// The frame a key last pressed a button: one press a key and frame, whatever the order in
// which the buttons update (the winner's press may hide it before the others look).
std::map<KeyCode, uint64_t>& PressedOn() {
  static std::map<KeyCode, uint64_t> pressed;
  return pressed;
}
int64_t g_showCount = 0;
}  // namespace

void KeyButton::OnEnable() {
  shownAt_ = ++g_showCount;
  Shown().push_back(this);
}

void KeyButton::OnDisable() {
  auto& shown = Shown();
  shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
}

Button* KeyButton::Pressable() const {
  auto* button = gameObject()->GetComponent<Button>();
  return button && button->isActiveAndEnabled() && button->IsInteractable() ? button : nullptr;
}

int KeyButton::CanvasOrder() const {
  auto* canvas = gameObject()->GetComponentInParent<Canvas>();
  Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
  // With no canvas above it the button gets INT_MIN and loses to one on a canvas of higher order.
  return root ? root->sortingOrder : INT_MIN;
}

bool KeyButton::Outranks(const KeyButton& other) const {
  int mine = CanvasOrder(), theirs = other.CanvasOrder();
  // Show counts are unique among enabled buttons, so equal orders still give one winner: 7 beats
  // 4.
  return mine != theirs ? mine > theirs : shownAt_ > other.shownAt_;
}

void KeyButton::Update() {
  if (key == KeyCode::None || !Input::GetKeyDown(key) || InputField::AnyFocused()) return;
  Button* button = Pressable();
  if (!button) return;
  // A lookup with find, so that a key without a record is not taken for one pressed on frame 0.
  auto pressed = PressedOn().find(key);
  if (pressed != PressedOn().end() && pressed->second == Input::frameSerial()) return;
  for (KeyButton* other : Shown())
    if (other != this && other->key == key && other->Pressable() && other->Outranks(*this)) return;
  PressedOn()[key] = Input::frameSerial();
  button->Press();
}

}  // namespace engine
