/*
 * Starts the child-dressing cooldown on a cloth and on its listed child pieces, each only if it
 * wears children itself. A body with a modular object is left alone.
 */
#include "game/scene/SavedClothes.h"

#include "engine/object/GameObject.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/ClothBehaviour.h"

namespace game {

void SavedClothes::HoldChildDressing(PhysicalBehaviour* body) {
  auto* cloth = body ? body->GetComponent<ClothBehaviour>() : nullptr;
  if (!cloth || body->modularObject) return;
  if (cloth->wearChilds) cloth->StartWearChildCooldown();
  for (auto& piece : cloth->childClothes) {
    auto* child = piece ? piece->GetComponent<ClothBehaviour>() : nullptr;
    if (child && child->wearChilds) child->StartWearChildCooldown();
  }
}

}  // namespace game
