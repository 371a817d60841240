/*
 * Listens to every nuclear bomb that enters the zone and opens the secret when one of them
 * explodes. ActivateSecret can also be called by name, and it works once however it is reached.
 */
#include "game/bosses/SecretNuclearTrigger.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "game/scene/ContraptionManager.h"

namespace game {

void SecretNuclearTrigger::Reflect(engine::ComponentType& t) { t.Op("ActivateSecret", &SecretNuclearTrigger::ActivateSecret); }

void SecretNuclearTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  auto* bomb = other ? other->gameObject()->GetComponent<NuclearBombBehaviour>() : nullptr;
  if (!bomb) return;
  engine::Ref<SecretNuclearTrigger> self = this;
  // The listener id is kept with the bomb because OnDestroy needs both to unhook it. A bomb that
  // enters twice is listed twice, and isActivated makes the second call do nothing.
  _watched.push_back({bomb, bomb->onExplode.AddListener([self] {
                        if (self) self->ActivateSecret();
                      })});
}

void SecretNuclearTrigger::OnDestroy() {
  for (Watched& w : _watched)
    if (w.bomb) w.bomb->onExplode.RemoveListener(w.listener);
  _watched.clear();
}

void SecretNuclearTrigger::ActivateSecret() {
  if (isActivated) return;
  isActivated = true;
  if (ContraptionManager::Instance) ContraptionManager::Instance->isSecretBunkerOpen = true;
  engine::Ref<SecretNuclearTrigger> self = this;
  engine::Tweens::DelayedCall(
      activateDelay,
      [self] {
        if (!self) return;
        // Each object is flipped, so one list can hold things to hide and things to show.
        for (auto& object : self->objectsToTurn)
          if (object) object->SetActive(!object->activeSelf());
      },
      false, this);
}

}  // namespace game
