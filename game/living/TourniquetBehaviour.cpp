/*
 * Puts the tourniquet on the first suitable limb it collides with and lifts its effect when it is
 * destroyed. OnCollisionEnter2D picks the limb, Wear attaches the cloth and sets the bleeding
 * immunity, and OnDestroy clears the same flags through _wearedLiving.
 */
#include "game/living/TourniquetBehaviour.h"

#include "engine/object/GameObject.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/WearableBehaviour.h"

namespace game {

void TourniquetBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (_isWeared || !collision.gameObject) return;
  auto* living = collision.gameObject->GetComponent<LivingBehaviour>();
  auto* wearable = collision.gameObject->GetComponent<WearableBehaviour>();
  if (living && living->isLimb && living->partConnection && wearable) Wear(living, wearable);
}

// The tourniquet sits where the limb joins its parent, so it closes off all below.
void TourniquetBehaviour::Wear(LivingBehaviour* livingBehaviour, WearableBehaviour* wearable) {
  // Returning before _isWeared is set leaves a later collision free to try again.
  if (!livingBehaviour || !clothBehaviour) return;
  engine::Vec2 offset;
  if (!clothBehaviour->wearableObjects.empty()) offset = clothBehaviour->wearableObjects.front().offset;
  if (livingBehaviour->partConnection) {
    // The joint adds to the cloth's own offset: (0, 0.1) with a joint at (0, 0.5) gives (0, 0.6).
    engine::Vec3 joint = livingBehaviour->partConnection->localPosition();
    offset += engine::Vec2{joint.x, joint.y};
  }
  clothBehaviour->Wear(wearable, &offset, false);
  livingBehaviour->StopBleedingHere(true);
  livingBehaviour->isBleedingImmunity = true;
  SetChildImmunity(livingBehaviour, true);
  _wearedLiving = livingBehaviour;
  _isWeared = true;
}

// Reaches the parts listed in childParts, without going on into their own lists.
void TourniquetBehaviour::SetChildImmunity(LivingBehaviour* living, bool value) {
  if (!living) return;
  for (auto& child : living->childParts)
    if (child) child->isBleedingImmunity = value;
}

void TourniquetBehaviour::OnDestroy() {
  LivingBehaviour* limb = _wearedLiving.get();
  if (!limb) return;
  limb->isBleedingImmunity = false;
  SetChildImmunity(limb, false);
}

}  // namespace game
