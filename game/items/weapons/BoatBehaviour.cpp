/*
 * Turns a submerged hull back towards level with a torque against its tilt, then locks its
 * rotation; out of the water the lock is released. SetFreeze keeps isFreezed in step with the
 * body's own lock.
 */
#include "game/items/weapons/BoatBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/DriveItems.h"

namespace game {

void BoatBehaviour::Reflect(engine::ComponentType& t) { t.Op("SetFreeze", &BoatBehaviour::SetFreeze); }

void BoatBehaviour::Awake() {
  if (!physicalBehaviour) physicalBehaviour = GetComponent<PhysicalBehaviour>();
}

void BoatBehaviour::SetFreeze(bool value) {
  if (physicalBehaviour && physicalBehaviour->rb) physicalBehaviour->rb->SetFreezeRotation(value);
  isFreezed = value;
}

void BoatBehaviour::Update() {
  if (!physicalBehaviour || !physicalBehaviour->rb) return;
  engine::Rigidbody2D* hull = physicalBehaviour->rb.get();
  if (!physicalBehaviour->isSumberged) {
    // The second branch lifts a lock that isFreezed does not record, but leaves it while the
    // player holds the hull.
    if (isFreezed) SetFreeze(false);
    else if (hull->freezeRotation() && !IsHeldByPlayer(gameObject())) hull->SetFreezeRotation(false);
    return;
  }
  if (isFreezed) return;
  float rotation = WrapAngle(hull->rotation());
  if (std::fabs(rotation) <= flatLevelAngle) SetFreeze(true);
  else hull->AddTorque(-(rotation * balanceForce) * engine::Time::timeScale());
}

}  // namespace game
