/*
 * Compares entries by their four plain fields first and the click event's persistent calls last,
 * and builds the entry a component offers for itself, binding the operation as just such a
 * persistent call.
 */
#include "game/core/StartButtons.h"

namespace game {

bool StartButtons::operator==(const StartButtons& other) const {
  if (buttonText != other.buttonText || customSiblingIndex != other.customSiblingIndex ||
      siblingIndex != other.siblingIndex || createBorder != other.createBorder)
    return false;
  return onClick.SamePersistentCalls(other.onClick);
}

StartButtons StartButtons::OwnEntry(const std::string& text, engine::Object* target, const std::string& operation) {
  StartButtons entry;
  entry.buttonText = text;
  entry.customSiblingIndex = true;
  entry.siblingIndex = 0;
  entry.createBorder = true;
  entry.onClick.AddPersistent(target, operation);
  return entry;
}

}  // namespace game
