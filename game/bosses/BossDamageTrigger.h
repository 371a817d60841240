#pragma once
#include "engine/object/Behaviour.h"
#include "game/bosses/BombListeners.h"

namespace game {

class ShadowKeeperBoss;

// A zone in which exploding bombs hurt the shadow keeper: a tenth of the explosion force.
class BossDamageTrigger : public engine::Behaviour {
 public:
  engine::Ref<ShadowKeeperBoss> shadowKeeperBoss;
  float listenerRemoveDelay = 0.5f;

  // A tenth of the force, to the nearest whole number (ties to even).
  static int DamageOf(float explosionForce);

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  void OnDestroy() override { cachedListeners.RemoveAll(); }

  BombListeners cachedListeners;
};

}  // namespace game
