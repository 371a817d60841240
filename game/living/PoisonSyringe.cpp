/*
 * Hurts a whole body from one injected part. Enabling starts a timer if the part belongs to a
 * body; when it runs out, the parts still there that have a LivingBehaviour take the same fixed
 * damage.
 */
#include "game/living/PoisonSyringe.h"

#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"

namespace game {

namespace {
constexpr float kPoisonDamage = 150.0f;
}

void PoisonSyringe::OnEnable() {
  auto* part = GetComponent<LivingPart>();
  if (part && part->humanBeh) StartCoroutine(Act(engine::Random::Range(1, 3)));
}

engine::Routine PoisonSyringe::Act(int delay) {
  co_await engine::wait::Seconds(static_cast<float>(delay));
  // Looked up again, since the part may have lost its body during the wait.
  auto* part = GetComponent<LivingPart>();
  if (!part || !part->humanBeh) co_return;
  // Damage may change the body's lists; walk a copy.
  auto members = part->humanBeh->bodyPartsBeh;
  for (auto& member : members)
    if (member)
      if (auto* living = member->GetComponent<LivingBehaviour>()) living->Damage(kPoisonDamage, true, true, false, 1.0f);
}

}  // namespace game
