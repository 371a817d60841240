/*
 * Switches off collisions between each pair of live colliders in the group once, on waking.
 */
#include "game/core/GroupIgnoreCollision.h"

#include "engine/physics/Physics2D.h"

namespace game {

void GroupIgnoreCollision::Awake() {
  for (size_t i = 0; i < group.size(); ++i)
    for (size_t j = i + 1; j < group.size(); ++j)
      if (group[i] && group[j]) engine::Physics2D::IgnoreCollision(group[i].get(), group[j].get(), true);
}

}  // namespace game
