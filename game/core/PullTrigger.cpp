/*
 * Applies its pull on each trigger-stay callback, skipping colliders without a body and those
 * listed as ignored, and can make the player let go of the body it pulls.
 */
#include "game/core/PullTrigger.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/PlayerDrag.h"

namespace game {

void PullTrigger::OnTriggerStay2D(engine::Collider2D* other) {
  engine::Rigidbody2D* body = other ? other->attachedRigidbody() : nullptr;
  if (!body) return;
  if (std::any_of(ignoredColliders.begin(), ignoredColliders.end(), [other](const auto& c) { return c.get() == other; }))
    return;
  engine::Vec2 from = body->position();
  engine::Vec3 to = transform()->position();
  engine::Vec2 pull = (engine::Vec2{to.x, to.y} - from).normalized();
  // The mass factor cancels when force is divided by mass, so light and heavy bodies gain speed
  // alike.
  body->AddForce(pull * (body->mass() * pullForce * engine::Time::fixedDeltaTime()));
  if (takeGrabbed && PlayerDrag::active && PlayerDrag::Holds(body->gameObject()))
    PlayerDrag::active->ForceStopDrag();
}

}  // namespace game
