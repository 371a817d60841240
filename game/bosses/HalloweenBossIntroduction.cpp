/*
 * Moves the map through the stages of the fight by switching objects and components on and off.
 * Introduction shows the boss, StartFight turns on music, manager and motion and frees the camera,
 * and StartOutro blocks the camera until a timer releases it. The first two do nothing once the
 * boss is recorded as beaten.
 */
#include "game/bosses/HalloweenBossIntroduction.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/bosses/FightMusicManager.h"
#include "game/bosses/HalloweenBossMotion.h"
#include "game/core/StatisticsManager.h"
#include "game/scene/Inventory.h"
#include "game/tools/CameraMovement.h"

namespace game {

// Without a StatisticsManager the answer is false, so the boss counts as not yet beaten.
bool BossDefeated(int id) { return StatisticsManager::Instance && StatisticsManager::Instance->IsBossDefeated(id); }

void HalloweenBossIntroduction::Reflect(engine::ComponentType& t) {
  // The strings are the names these methods are registered under, so renaming one affects whatever
  // refers to it by name.
  t.Op("Introduction", &HalloweenBossIntroduction::Introduction)
      .Op("StartFight", &HalloweenBossIntroduction::StartFight)
      .Op("StartOutro", &HalloweenBossIntroduction::StartOutro);
}

void HalloweenBossIntroduction::Start() {
  if (BossDefeated(kBossId) && defeatedBossMapChanges) defeatedBossMapChanges->SetActive(true);
}

void HalloweenBossIntroduction::Introduction() {
  if (BossDefeated(kBossId)) return;
  for (auto& object : bossObjects)
    if (object) object->SetActive(true);
}

void HalloweenBossIntroduction::StartFight() {
  if (BossDefeated(kBossId)) return;
  if (musicSource) musicSource->SetEnabled(true);
  if (music) music->SetEnabled(true);
  if (manager) manager->SetActive(true);
  if (motion) motion->SetEnabled(true);
  CameraMovement::isMovementBlocked = false;
}

void HalloweenBossIntroduction::StartOutro() {
  CameraMovement::isMovementBlocked = true;
  if (Inventory::Instance) Inventory::Instance->UnlockItem(kRewardItem);
  if (outroCanvas) outroCanvas->SetActive(true);
  // The callback holds its own reference and tests it again, because the canvas may be gone when
  // the 32 seconds are over.
  engine::Ref<engine::GameObject> canvas = outroCanvas;
  engine::Tweens::DelayedCall(
      kOutroSeconds,
      [canvas] {
        if (canvas) canvas->SetActive(false);
        // Outside the canvas check, so the camera is released even if the canvas no longer exists.
        CameraMovement::isMovementBlocked = false;
      },
      false, this);
}

}  // namespace game
