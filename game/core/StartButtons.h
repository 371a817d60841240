#pragma once
#include <cstdint>
#include <string>

#include "engine/object/BoundEvent.h"

namespace game {

// A context entry an object offers for itself; entries are withdrawn by removing the
// equal record, so records compare as whole values (the click event by its bound calls).
struct StartButtons {
  std::string buttonText;
  bool customSiblingIndex = false;
  int32_t siblingIndex = 0;
  bool createBorder = false;
  engine::BoundEvent onClick;
  bool operator==(const StartButtons& other) const;
  // The entry a component offers for itself: first in the menu, bordered, calling the
  // component's `operation` by name.
  static StartButtons OwnEntry(const std::string& text, engine::Object* target, const std::string& operation);
};

}  // namespace game
