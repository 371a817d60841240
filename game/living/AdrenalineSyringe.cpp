#include "game/living/AdrenalineSyringe.h"

#include "engine/object/GameObject.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"

namespace game {

// Reads the divider at once: a hand-over copies its own value only after this ran.
void AdrenalineSyringe::OnEnable() {
  auto* part = GetComponent<LivingPart>();
  if (!part || !part->humanBeh) return;
  for (auto& member : part->humanBeh->bodyPartsBeh)
    if (member)
      if (auto* living = member->GetComponent<LivingBehaviour>()) living->damageDivider = damageDivider;
}

}  // namespace game
