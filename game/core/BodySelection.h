#pragma once
#include <cstddef>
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

  // A destroyed body leaves both lists. Readers of `units` skip entries that read null.
  static void Leave(const PhysicalBehaviour* body);
  // Drops the entries of `units` whose bodies are gone (and `leaving`'s, whose body is
  // being destroyed but not yet freed).
  static void SweepUnits(const PhysicalBehaviour* leaving = nullptr);

 private:
  // Bodies that left since `units` was last swept.
  static inline size_t leftSinceSweep_ = 0;
};

}  // namespace game
