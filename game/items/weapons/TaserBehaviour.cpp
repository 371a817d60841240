#include "game/items/weapons/TaserBehaviour.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/living/EntityConnection.h"

namespace game {

namespace {

// From the first entry up to but excluding the second; the first when both are equal.
int32_t Draw(const std::array<int32_t, 2>& range) {
  return range[0] >= range[1] ? range[0] : engine::Random::Range(range[0], range[1]);
}

}  // namespace

void TaserBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!harpoonBehaviour || !harpoonBehaviour->isActivated || joint || !collision.gameObject) return;
  auto* part = collision.gameObject->GetComponent<EntityConnection>();
  if (!part) return;
  auto* stick = gameObject()->AddComponent<engine::FixedJoint2D>();
  stick->SetBreakForce(jointBreakForce);
  stick->SetConnectedBody(collision.gameObject->GetComponent<engine::Rigidbody2D>());
  joint = stick;
  harpoonBehaviour->additionalJoint = stick;
  part->ElectricShock(part, Draw(shockTime), Draw(damage));
  if (auto* source = collision.gameObject->GetComponent<engine::AudioSource>(); source && electricClickingSound)
    source->PlayOneShot(electricClickingSound);
}

}  // namespace game
