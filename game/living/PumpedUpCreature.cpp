/*
 * Multiplies the scale of listed body parts in list order, with a fresh random pause before each
 * one. The list and the pause range are read from the component while the routine runs.
 */
#include "game/living/PumpedUpCreature.h"

#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingPart.h"

namespace game {

namespace {
constexpr float kSwellDelay = 1.0f;
}

void PumpedUpCreature::OnEnable() {
  auto* part = GetComponent<LivingPart>();
  if (part) StartCoroutine(Swell(part->humanBeh));
}

engine::Routine PumpedUpCreature::Swell(engine::Ref<HumanoidBehaviour> body) {
  co_await engine::wait::Seconds(kSwellDelay);
  for (const MutatedPart& entry : mutatedParts) {
    // A wait of 0 s still waits a frame, so parts swell one per frame at the least.
    co_await engine::wait::Seconds(static_cast<float>(engine::Random::Range(mutatingCooldown)));
    // A bad index still costs its pause, then is passed over.
    if (!body || entry.id < 0 || entry.id >= static_cast<int32_t>(body->bodyPartsBeh.size())) continue;
    LivingPart* part = body->bodyPartsBeh[static_cast<size_t>(entry.id)].get();
    if (!part) continue;
    engine::Vec3 s = part->transform()->localScale();
    float k = entry.scaleMultiplier;
    // The factor applies to the current scale: a part listed twice with 1.5 ends at 2.25 times.
    part->transform()->SetLocalScale({s.x * k, s.y * k, s.z * k});
  }
}

}  // namespace game
