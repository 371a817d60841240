/*
 * Drives the summoning zone, the totem and the bunker trigger by calling their enter, exit and
 * collect methods directly, then firing a bomb's onExplode by hand, so no overlap or real blast is
 * needed. A trigger hooks itself to the bomb's event on entry, and the explosion later runs that
 * hook. Results are read from flags, from objects switching on or off, and from the static
 * CameraMovement::isMovementBlocked, which goes up when a boss introduction takes the camera.
 * StepSeconds lets the delayed parts run.
 */
#include <gtest/gtest.h>

#include "BossFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/bosses/FightMusicManager.h"
#include "game/bosses/HalloweenBossIntroduction.h"
#include "game/bosses/HalloweenBossMotion.h"
#include "game/bosses/MoonBoss.h"
#include "game/bosses/HalloweenMainTotem.h"
#include "game/bosses/MoonieBossIntroduction.h"
#include "game/bosses/MoonieSummonTrigger.h"
#include "game/bosses/SecretNuclearTrigger.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/items/weapons/NuclearBombBehaviour.h"
#include "game/scene/ContraptionManager.h"
#include "game/tools/CameraMovement.h"

namespace game::testing {
namespace {

class MapTriggersTest : public BossFixture {
 protected:
  // A bomb of catalogue item `id` with its collider.
  engine::Collider2D* Bomb(int id, BombBehaviour*& bomb) {
    auto* go = engine::GameObject::Create("Bomb");
    auto* collider = go->AddComponent<engine::BoxCollider2D>();
    bomb = go->AddComponent<BombBehaviour>();
    // The id sits on a PhysicalBehaviour beside the bomb and is the only thing that differs
    // between the bombs handed to the zone.
    go->AddComponent<PhysicalBehaviour>()->itemID = id;
    return collider;
  }
};

TEST_F(MapTriggersTest, OnlyTheSummoningBombCallsTheMoonBossAndOnlyOnce) {
  auto* intro = engine::GameObject::Create("Intro")->AddComponent<MoonieBossIntroduction>();
  auto* zone = engine::GameObject::Create("Zone")->AddComponent<MoonieSummonTrigger>();
  zone->moonieBossIntroduction = intro;
  BombBehaviour *other = nullptr, *first = nullptr, *second = nullptr;
  engine::Collider2D* otherCollider = Bomb(12, other);
  engine::Collider2D* firstCollider = Bomb(275, first);
  zone->OnTriggerEnter2D(otherCollider);
  zone->OnTriggerEnter2D(firstCollider);
  // This bomb never leaves the zone, so its later explosion shows that the summoning itself is
  // spent, not that the bomb was out of range.
  zone->OnTriggerEnter2D(Bomb(275, second));
  other->onExplode.Invoke();
  EXPECT_FALSE(zone->isTriggered);
  zone->OnTriggerExit2D(firstCollider);
  // Leaving does not unhook the bomb at once: 0.03 seconds after the exit its explosion must still
  // summon.
  StepSeconds(0.03);
  first->onExplode.Invoke();
  EXPECT_TRUE(zone->isTriggered) << "just after leaving it still counts";
  EXPECT_TRUE(CameraMovement::isMovementBlocked) << "the boss is on its way";
  EXPECT_FALSE(zone->gameObject()->activeSelf());
  // The flag is static and still up from the first summoning. Lowering it makes a second launch
  // visible, since that would raise it again.
  CameraMovement::isMovementBlocked = false;
  second->onExplode.Invoke();
  EXPECT_FALSE(CameraMovement::isMovementBlocked) << "summoned once";
}

TEST_F(MapTriggersTest, ABeatenMoonBossWatchesNoBomb) {
  // The defeat is recorded before the zone exists, so the zone sees it both at creation and on
  // entry.
  statistics->SetDefeatedBoss(7);
  auto* zone = engine::GameObject::Create("Zone")->AddComponent<MoonieSummonTrigger>();
  BombBehaviour* bomb = nullptr;
  zone->OnTriggerEnter2D(Bomb(275, bomb));
  EXPECT_FALSE(zone->cachedListeners.Has(bomb));
}

TEST_F(MapTriggersTest, TheFifthSoulStartsTheFlightAndLaterSoulsAreIgnored) {
  auto* totem = Child("Totem", nullptr, {10, 4, 0})->AddComponent<HalloweenMainTotem>();
  auto* bossObject = engine::GameObject::Create("Boss");
  bossObject->SetActive(false);
  auto* intro = engine::GameObject::Create("Intro")->AddComponent<HalloweenBossIntroduction>();
  intro->bossObjects = {bossObject};
  totem->bossIntroduction = intro;
  totem->bossIntroductionPoint = Child("Arrival", nullptr, {30, 20, 0})->transform();
  std::vector<engine::GameObject*> souls;
  for (int i = 0; i < 6; ++i) {
    souls.push_back(engine::GameObject::Create("Soul"));
    souls.back()->SetActive(false);
  }
  // Souls 0 to 3 are switched on as they are collected but leave the camera free; index 4 is the
  // fifth and starts the flight.
  for (int i = 0; i < 4; ++i) totem->CollectSoul(souls[i]);
  EXPECT_TRUE(souls[3]->activeSelf());
  EXPECT_FALSE(CameraMovement::isMovementBlocked);
  totem->CollectSoul(souls[4]);
  totem->CollectSoul(souls[5]);
  EXPECT_FALSE(souls[5]->activeSelf()) << "the sixth soul is ignored";
  EXPECT_EQ(totem->collectedSouls, 5);
  EXPECT_TRUE(CameraMovement::isMovementBlocked);
  // 11.5 seconds in all, enough for the camera to arrive and the boss objects to be switched on.
  StepSeconds(4 + 3 + 1 + 3 + 0.5);
  // The arrival point has z 0 while the camera ends at z -20, so the flight takes only x and y
  // from the point.
  EXPECT_EQ(camera->transform()->position(), (engine::Vec3{30, 20, -20}));
  EXPECT_TRUE(bossObject->activeSelf()) << "the introduction has begun";
}

TEST_F(MapTriggersTest, ANuclearBombThatPassedThroughOpensTheBunkerOnce) {
  auto* manager = sceneRoot->AddComponent<ContraptionManager>();
  auto* trigger = engine::GameObject::Create("Secret")->AddComponent<SecretNuclearTrigger>();
  auto* door = engine::GameObject::Create("Bunker Door");
  trigger->objectsToTurn = {door};
  auto* nukeObject = engine::GameObject::Create("Nuke");
  auto* collider = nukeObject->AddComponent<engine::BoxCollider2D>();
  auto* nuke = nukeObject->AddComponent<NuclearBombBehaviour>();
  // Two entries must leave one hook. With two, the door would go off and on again and end up
  // active.
  trigger->OnTriggerEnter2D(collider);
  trigger->OnTriggerEnter2D(collider);
  nuke->onExplode.Invoke();
  EXPECT_TRUE(ContraptionManager::Instance->isSecretBunkerOpen);
  StepSeconds(2.1);
  EXPECT_FALSE(door->activeSelf()) << "flipped once although the bomb entered twice";
  // A second explosion that still counted would flip the door back on.
  nuke->onExplode.Invoke();
  StepSeconds(2.1);
  EXPECT_FALSE(door->activeSelf());
  (void)manager;
}

}  // namespace
}  // namespace game::testing
