#include "game/living/JuiceSyringe.h"

#include "engine/object/GameObject.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBleedingSystem.h"
#include "game/living/LivingPart.h"

namespace game {

// Reads the amount at once: a hand-over copies its own value only after this ran.
void JuiceSyringe::OnEnable() {
  auto* part = GetComponent<LivingPart>();
  if (!part || !part->humanBeh || !part->humanBeh->bleedingSystem) return;
  part->humanBeh->bleedingSystem->AddBlood(juiceRestoreValue);
}

}  // namespace game
