/*
 * Turns a collision into a stun in two stages. A hit on the stun collider that reaches the impulse
 * threshold gives the spark and the sound whatever was struck; the shock follows only if the
 * struck object carries an EntityConnection.
 */
#include "game/items/weapons/StunBatonBehaviour.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/object/Templates.h"
#include "engine/physics/Collision2D.h"
#include "game/core/Utility.h"
#include "game/living/EntityConnection.h"

namespace game {

void StunBatonBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!stunCollider || collision.otherCollider != stunCollider.get()) return;
  if (Utility::Impulse(collision.contacts) < strengtToStun) return;
  // A collision can arrive without contact points; the spark then appears at the baton's own
  // position instead of reading an empty list.
  engine::Vec2 at = collision.contacts.empty() ? engine::Vec2(transform()->position()) : collision.contacts.front().point;
  if (particle) engine::Instantiate(particle.get(), {at.x, at.y, 0}, engine::Quaternion::identity());
  engine::AudioSource* source = physicalBehaviour ? physicalBehaviour->audioSource.get() : GetComponent<engine::AudioSource>();
  if (source && stunSound) source->PlayOneShot(stunSound);
  auto* part = collision.gameObject ? collision.gameObject->GetComponent<EntityConnection>() : nullptr;
  if (part) part->ElectricShock(part, engine::Random::Range(shockTime), engine::Random::Range(damage));
}

}  // namespace game
