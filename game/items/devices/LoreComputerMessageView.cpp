/*
 * Fills one list row from a message, hooks up its click and switches its colour between chosen and
 * default. The row does not track whether it is chosen; its caller must restore it.
 */
#include "game/items/devices/LoreComputerMessageView.h"

#include "engine/object/GameObject.h"

namespace game {

std::string LoreComputerMessageView::BuildTitle(const LoreComputerMessageSO& message) {
  return "[" + message.date + "] " + message.title;
}

void LoreComputerMessageView::Setup(const LoreComputerMessageSO& message, std::function<void()> action) {
  if (titleText) titleText->text = BuildTitle(message);
  // The action is added to the click event, so Setup belongs to a freshly made row.
  if (button) button->onClick.Add(std::move(action));
  gameObject()->SetActive(true);
}

void LoreComputerMessageView::SetClickedColor(engine::Color color) {
  if (image) image->color = color;
}

void LoreComputerMessageView::RestoreColor() {
  if (image) image->color = defaultColor;
}

}  // namespace game
