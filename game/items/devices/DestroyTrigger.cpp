/*
 * Clears away physical objects on contact, in one of two modes: trigger events or collisions.
 * Entering and leaving are handled alike, so an object that was inside from the start goes when it
 * leaves.
 */
#include "game/items/devices/DestroyTrigger.h"

#include "engine/physics/Collision2D.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

void DestroyTrigger::Remove(engine::GameObject* object) {
  auto* physical = object ? object->GetComponent<PhysicalBehaviour>() : nullptr;
  if (!physical) return;
  // An object that is part of a larger one, or asks not to be destroyed, is only deactivated and
  // so still exists for whatever refers to it.
  if (physical->disableInsteadDestroy || physical->mainObject || physical->modularObject) object->SetActive(false);
  else Destroy(object);
}

void DestroyTrigger::OnTrigger(engine::Collider2D* other) {
  if (workOnCollision || !other) return;
  if (ignoreOtherTriggers && other->isTrigger()) return;
  Remove(other->gameObject());
}

void DestroyTrigger::OnTriggerEnter2D(engine::Collider2D* other) { OnTrigger(other); }
void DestroyTrigger::OnTriggerExit2D(engine::Collider2D* other) { OnTrigger(other); }

void DestroyTrigger::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (workOnCollision) Remove(collision.gameObject);
}

void DestroyTrigger::OnCollisionExit2D(const engine::Collision2D& collision) {
  if (workOnCollision) Remove(collision.gameObject);
}

}  // namespace game
