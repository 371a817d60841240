/*
 * Applies the force against the up direction on each stay callback, skipping colliders that have
 * no attached rigid body.
 */
#include "game/items/devices/PushTrigger.h"

#include "engine/physics/Rigidbody2D.h"

namespace game {

void PushTrigger::OnTriggerStay2D(engine::Collider2D* other) {
  engine::Rigidbody2D* body = other ? other->attachedRigidbody() : nullptr;
  if (!body) return;
  engine::Vec2 up = _transform ? _transform->up() : transform()->up();
  body->AddForce({-up.x * force, -up.y * force});
}

}  // namespace game
