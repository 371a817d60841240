/*
 * Fires a linked bomb once, after a short delay. Interact plays the feedback, schedules Explosion
 * and then sets isUsed, so later presses return at once.
 */
#include "game/items/weapons/DetonatorBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/core/AudioManager.h"

namespace game {

void DetonatorBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &DetonatorBehaviour::Interact);
  t.Op("Explosion", &DetonatorBehaviour::Explosion);
}

void DetonatorBehaviour::Interact() {
  if (isUsed || !bombBehaviour) return;
  if (indicator) indicator->SetActive(true);
  engine::Ref<DetonatorBehaviour> self = this;
  engine::Tweens::DelayedCall(delay, [self] { if (self) self->Explosion(); }, false, this);
  if (useAudioClip) AudioManager::SpawnSource(transform()->position(), useAudioClip, 0, 1, 1);
  isUsed = true;
}

void DetonatorBehaviour::Explosion() {
  if (indicator) indicator->SetActive(false);
  // Checked again here because the bomb can vanish or be switched off during the delay.
  if (bombBehaviour && bombBehaviour->gameObject()->activeInHierarchy()) bombBehaviour->Explosive();
}

}  // namespace game
