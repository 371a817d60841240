#include "engine/ui/KeyButton.h"

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace engine {

void KeyButton::Update() {
  if (key == KeyCode::None || !Input::GetKeyDown(key) || InputField::AnyFocused()) return;
  if (auto* button = gameObject()->GetComponent<Button>()) button->Press();
}

}  // namespace engine
