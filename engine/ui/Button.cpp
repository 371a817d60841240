/*
 * Fires the click listeners for left clicks only; Press applies the same active and interactable
 * checks when called from code.
 */
#include "engine/ui/Button.h"

#include "engine/object/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button == PointerButton::Left) Press();
}

void Button::Press() {
  if (isActiveAndEnabled() && IsInteractable()) onClick();
}

}  // namespace engine
