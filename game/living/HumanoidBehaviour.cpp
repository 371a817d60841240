#include "game/living/HumanoidBehaviour.h"

#include "game/core/PhysicalBehaviour.h"
#include "game/core/Settings.h"
#include "game/living/ClothBehaviour.h"

namespace game {

void HumanoidBehaviour::SetAsDisabledCollision() {
  if (!Settings::isBrellowsDisableCollisionAfterDeath) return;
  for (size_t i = 0; i < bodyParts.size(); ++i) {
    if (!bodyParts[i]) continue;
    SetDeathLayer(bodyParts[i]->gameObject());
    LivingPart* part = i < bodyPartsBeh.size() ? bodyPartsBeh[i].get() : nullptr;
    auto* physical = part ? part->GetComponent<PhysicalBehaviour>() : nullptr;
    if (!physical) continue;
    for (auto& cloth : physical->wearedClothes)
      if (cloth) SetDeathLayer(cloth->gameObject());
  }
}

void HumanoidBehaviour::SetDeathLayer(engine::GameObject* target) {
  if (engine::IsNull(target)) return;
  // The first record wins: an object reached twice gets its living layer back.
  layersBeforeDeath.try_emplace(target, target->layer());
  target->SetLayer(kDeadBodyLayer);
}

void HumanoidBehaviour::RestoreCollisionAfterRevive() {
  for (auto& [object, layer] : layersBeforeDeath)
    if (object && object->layer() == kDeadBodyLayer) object->SetLayer(layer);
  layersBeforeDeath.clear();
  for (size_t i = 0; i < bodyParts.size() && i < bodyPartsBeh.size(); ++i) {
    if (!bodyParts[i] || !bodyPartsBeh[i]) continue;
    auto* physical = bodyPartsBeh[i]->GetComponent<PhysicalBehaviour>();
    engine::GameObject* go = bodyParts[i]->gameObject();
    if (physical && go->layer() == kDeadBodyLayer && physical->startPhysicLayer != kDeadBodyLayer)
      go->SetLayer(physical->startPhysicLayer);
  }
}

}  // namespace game
