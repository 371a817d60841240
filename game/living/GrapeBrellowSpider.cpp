/*
 * Turns a body's main part into a spider in two timed steps: a leap along the part's up direction,
 * then the part's destruction and the spawning of its spiderVariant in the same place. OnEnable
 * starts the sequence on the main part alone, so one body hatches once however many parts carry
 * this.
 */
#include "game/living/GrapeBrellowSpider.h"

#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingPart.h"

namespace game {

namespace {
constexpr float kLeapDelay = 0.6f;
constexpr float kBurstDelay = 0.8f;
// The leap's impulse per kilogram of the part.
constexpr float kLeapImpulse = 20.0f;
}  // namespace

void GrapeBrellowSpider::OnEnable() {
  auto* part = GetComponent<LivingPart>();
  if (!part || !part->humanBeh || part->humanBeh->mainLivingPart.get() != part) return;
  StartCoroutine(Hatch(part));
}

engine::Routine GrapeBrellowSpider::Hatch(engine::Ref<LivingPart> part) {
  co_await engine::wait::Seconds(kLeapDelay);
  // The part may have been destroyed during the wait, so it is checked after each one.
  if (!part) co_return;
  if (auto* body = GetComponent<engine::Rigidbody2D>()) {
    // Scaling by mass gives every part the same speed change: a mass of 2 gets an impulse of 40,
    // which is 20 units per second.
    body->AddForce(transform()->up() * (kLeapImpulse * body->mass()), engine::ForceMode2D::Impulse);
  }
  co_await engine::wait::Seconds(kBurstDelay);
  if (!part) co_return;
  auto* physical = GetComponent<PhysicalBehaviour>();
  if (physical && physical->destruction) physical->destruction->Destruct();
  if (part->spiderVariant)
    engine::Instantiate(part->spiderVariant.get(), transform()->position(), transform()->rotation());
}

}  // namespace game
