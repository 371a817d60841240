/*
 * Picks one victim when the cloud starts and runs a timed sequence on it. Start calls FindVictim
 * and, 0.1 seconds later, Choke, which sets the pose and face and deals the damage at once. Choke
 * then schedules the knockout, and the knockout step schedules the return to a calm face. The
 * steps are delayed calls holding a reference to the victim and copies of the numbers, so none of
 * them reads the cloud.
 */
#include "game/items/weapons/GasCloudBehaviour.h"

#include "engine/base/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tweens.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/HumanoidEmoteController.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"

namespace game {

using engine::Random;

namespace {

// Accepts a part that is already gone, which lets the last delayed call use it without a check of
// its own.
void ShowEmote(const engine::Ref<LivingBehaviour>& part, int32_t emote) {
  if (part && part->emoteController) part->emoteController->SetEmote(emote);
}

// The delayed steps outlive the cloud: they hold only the body, and do nothing once it
// is gone.
void Choke(engine::Ref<LivingBehaviour> victim, std::array<int32_t, 2> damage, std::array<int32_t, 2> knockoutTime) {
  HumanoidBehaviour* body = victim->Body();
  // A body already in the choking pose, for example from another cloud, is not put into it again.
  if (body && body->currentAnimationID != GasCloudBehaviour::kChokingAnimationID)
    body->SetAnimation(GasCloudBehaviour::kChokingAnimationID);
  ShowEmote(victim, GasCloudBehaviour::kChokingEmoteID);
  victim->Damage(static_cast<float>(Random::Range(damage)), false, false, false, 1);
  int32_t knockout = Random::Range(knockoutTime);
  // Gives a whole number of seconds from 8 to 15, since the upper bound is excluded.
  float passOut = static_cast<float>(Random::Range(8, 16));
  engine::Tweens::DelayedCall(passOut, [victim, knockout] {
    if (!victim) return;
    if (LivingPart* part = victim->livingPart.get()) part->StartCoroutine(part->Knockout(static_cast<float>(knockout)));
    // The face calms before the knockout time is over: a knockout of 5 seconds gives 4 seconds,
    // counted from the moment of passing out.
    engine::Tweens::DelayedCall(knockout / 1.25f, [victim] { ShowEmote(victim, GasCloudBehaviour::kCalmEmoteID); });
  });
}

}  // namespace

void GasCloudBehaviour::Start() {
  LivingBehaviour* found = FindVictim();
  if (!found) return;
  engine::Ref<LivingBehaviour> victim = found;
  // The two ranges are copied into the lambda, because the cloud may no longer exist when it runs.
  engine::Tweens::DelayedCall(0.1f, [victim, damage = damage, knockoutTime = knockoutTime] {
    if (victim) Choke(victim, damage, knockoutTime);
  });
}

// The first main part of a humanoid body in the radius; one victim per cloud.
LivingBehaviour* GasCloudBehaviour::FindVictim() const {
  engine::Vec2 at(transform()->position());
  for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(at, radius, engine::Physics2D::AllLayers)) {
    auto* body = c->GetComponent<PhysicalBehaviour>();
    LivingBehaviour* living = body ? body->living.get() : nullptr;
    if (living && living->IsMainPart()) return living;
  }
  return nullptr;
}

}  // namespace game
