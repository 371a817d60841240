/*
 * Starts the skin's regrowth as soon as it is enabled, if an EntityConnection is there.
 */
#include "game/living/RegenerationSyringe.h"

#include "engine/object/GameObject.h"
#include "game/living/EntityConnection.h"

namespace game {

void RegenerationSyringe::OnEnable() {
  if (auto* connection = GetComponent<EntityConnection>()) connection->RegenerateSkin(nullptr, true);
}

}  // namespace game
