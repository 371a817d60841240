/*
 * Handles a solid collider entering the blades: a physical body marked as breakable by propellers
 * is destructed and gets no push, and other physical bodies are pushed along the up direction.
 */
#include "game/items/devices/PropellerTrigger.h"

#include "game/core/DestructionBehaviour.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

void PropellerTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || other->isTrigger()) return;
  auto* body = other->GetComponent<PhysicalBehaviour>();
  if (!body) return;
  if (body->destruction && body->destruction->isDestructableByPropeller) {
    body->destruction->Destruct();
    return;
  }
  engine::Vec2 up = _transform ? _transform->up() : transform()->up();
  body->Push(undescructiblePushForce, up);
}

}  // namespace game
