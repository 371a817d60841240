/*
 * Keeps a button's flag, its colours and the objects it opens in step: a press swaps all three,
 * and a close does so only from the enabled state.
 */
#include "game/tools/ColoredButton.h"

#include "engine/object/ComponentRegistry.h"

namespace game {

void ColoredButton::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &ColoredButton::Interact);
  t.Op("TryClose", &ColoredButton::TryClose);
}

void ColoredButton::Interact() {
  engine::Color next = isEnabled ? disabledColor : enabledColor;
  isEnabled = !isEnabled;
  SetColor(next);
  FlipObjects();
}

void ColoredButton::TryClose() {
  if (!isEnabled) return;
  isEnabled = false;
  SetColor(disabledColor);
  FlipObjects();
}

void ColoredButton::SetColor(engine::Color color) {
  if (imageToChangeColor) imageToChangeColor->color = color;
  if (textToChangeColor) textToChangeColor->color = color;
}

void ColoredButton::FlipObjects() {
  // Each object is inverted rather than set, so objects that begin in opposite states trade places
  // on a press.
  for (auto& object : objectsToActivate)
    if (object) object->SetActive(!object->activeSelf());
}

}  // namespace game
