#pragma once
#include <vector>

#include "engine/object/Object.h"

namespace game {

class PhysicalBehaviour;

// Every selectable body of the scene and the player's selection, kept where the bodies
// themselves join the first and leave both. SelectingManager (game/tools) derives from it
// and fills the selection.
class BodySelection {
 public:
  static inline std::vector<engine::Ref<PhysicalBehaviour>> units;
  static inline std::vector<engine::Ref<PhysicalBehaviour>> selectedObjects;

  static void Remove(std::vector<engine::Ref<PhysicalBehaviour>>& list, const PhysicalBehaviour* item) {
    // Dead entries go too: nothing can select a destroyed object.
    std::erase_if(list, [&](const engine::Ref<PhysicalBehaviour>& r) { return !r || r.get() == item; });
  }
};

}  // namespace game
