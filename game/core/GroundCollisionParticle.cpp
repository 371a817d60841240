/*
 * Spawns an effect at the first contact point of a hard enough collision.
 */
#include "game/core/GroundCollisionParticle.h"

#include "engine/object/Templates.h"
#include "engine/physics/Collision2D.h"

namespace game {

void GroundCollisionParticle::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // Squares are compared: with the default 5, speed 2 gives 4 and is ignored.
  if (collision.relativeVelocity.sqrMagnitude() <= collisionForce) return;
  if (!collisionParticle || collision.contacts.empty()) return;
  engine::Vec2 at = collision.contacts.front().point;
  engine::Instantiate(collisionParticle.get(), {at.x, at.y, 0}, engine::Quaternion::identity());
}

}  // namespace game
