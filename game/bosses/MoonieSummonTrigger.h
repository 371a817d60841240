#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "game/bosses/BombListeners.h"

namespace game {

class MoonieBossIntroduction;

// On the moon map: the summoning bomb exploding in this zone calls the moon boss.
class MoonieSummonTrigger : public engine::Behaviour {
 public:
  static constexpr int kSummoningItem = 275;
  static constexpr float kListenerRemoveDelay = 0.05f;

  engine::Ref<MoonieBossIntroduction> moonieBossIntroduction;
  engine::Ref<engine::GameObject> oldEyes, summoningEyes;
  bool isTriggered = false;
  BombListeners cachedListeners;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  void OnDestroy() override { cachedListeners.RemoveAll(); }

 private:
  void Summon();
};

}  // namespace game
