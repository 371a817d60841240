/*
 * Turns off collisions between every pair of the listed colliders at wake-up, and releases the
 * main joint when the component is disabled.
 */
#include "game/items/devices/TripodBehaviour.h"

#include "engine/base/Log.h"
#include "engine/physics/Physics2D.h"

namespace game {

void TripodBehaviour::Awake() { DisableCollisions(); }

void TripodBehaviour::DisableCollisions() {
  if (objectsToDisableCollision.empty()) {
    engine::Log::Warning("No objects provided to disable collisions.");
    return;
  }
  for (size_t i = 0; i < objectsToDisableCollision.size(); ++i)
    for (size_t j = i + 1; j < objectsToDisableCollision.size(); ++j) {
      engine::Collider2D* a = objectsToDisableCollision[i].get();
      engine::Collider2D* b = objectsToDisableCollision[j].get();
      if (a && b) engine::Physics2D::IgnoreCollision(a, b);
    }
}

void TripodBehaviour::OnDisable() {
  if (mainJoint) mainJoint->SetEnabled(false);
}

}  // namespace game
