/*
 * Reacts to a physics contact of the hand: a blow that passes the collider and impulse checks
 * paints one randomly sized wound at the first contact point and then infects the struck part.
 */
#include "game/living/ZombieHand.h"

#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "game/core/Utility.h"
#include "game/living/EntityConnection.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/WoundBehaviour.h"

namespace game {

namespace {
// The bite: a wound of 4 to 6 columns by 5 to 7 rows.
constexpr int kBiteWidth[2] = {4, 7};
constexpr int kBiteHeight[2] = {5, 8};
constexpr float kBiteMultiWoundRadius = 0.2f;
constexpr float kBiteAlphaLost = 0.55f;
}  // namespace

void ZombieHand::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!handCollider || collision.otherCollider != handCollider.get() || !collision.gameObject) return;
  // The empty check also guards contacts.front() below; an impulse exactly at the threshold still
  // counts.
  if (collision.contacts.empty() || Utility::Impulse(collision.contacts) < infectionThreshold) return;
  engine::GameObject* struck = collision.gameObject;
  if (auto* living = struck->GetComponent<LivingBehaviour>(); living && living->woundBehaviour) {
    engine::Vec2 radius{static_cast<float>(engine::Random::Range(kBiteWidth[0], kBiteWidth[1])),
                        static_cast<float>(engine::Random::Range(kBiteHeight[0], kBiteHeight[1]))};
    living->woundBehaviour->CreateWound(collision.contacts.front().point, radius, WoundType::Wound, false, nullptr,
                                        kBiteMultiWoundRadius, kBiteAlphaLost, 1.0f);
  }
  // Does not depend on the wound above: a struck object without a LivingBehaviour is still
  // infected when it has an EntityConnection.
  if (auto* connection = struck->GetComponent<EntityConnection>()) connection->InfectZombie(connection);
}

}  // namespace game
