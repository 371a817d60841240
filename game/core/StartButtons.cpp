#include "game/core/StartButtons.h"

namespace game {

bool StartButtons::operator==(const StartButtons& other) const {
  if (buttonText != other.buttonText || customSiblingIndex != other.customSiblingIndex ||
      siblingIndex != other.siblingIndex || createBorder != other.createBorder)
    return false;
  return onClick.SamePersistentCalls(other.onClick);
}

}  // namespace game
