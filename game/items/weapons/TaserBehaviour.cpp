/*
 * Joins the dart to a struck body part with a fixed joint made at the moment of impact, then
 * shocks that part. The joint is also handed to the harpoon as its additionalJoint, so both
 * components refer to the same one.
 */
#include "game/items/weapons/TaserBehaviour.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/living/EntityConnection.h"

namespace game {

void TaserBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // While a joint exists, further hits are ignored, so the dart holds and shocks one part at a
  // time.
  if (!harpoonBehaviour || !harpoonBehaviour->isActivated || joint || !collision.gameObject) return;
  auto* part = collision.gameObject->GetComponent<EntityConnection>();
  if (!part) return;
  auto* stick = gameObject()->AddComponent<engine::FixedJoint2D>();
  stick->SetBreakForce(jointBreakForce);
  stick->SetConnectedBody(collision.gameObject->GetComponent<engine::Rigidbody2D>());
  joint = stick;
  harpoonBehaviour->additionalJoint = stick;
  part->ElectricShock(part, engine::Random::Range(shockTime), engine::Random::Range(damage));
  if (auto* source = collision.gameObject->GetComponent<engine::AudioSource>(); source && electricClickingSound)
    source->PlayOneShot(electricClickingSound);
}

}  // namespace game
