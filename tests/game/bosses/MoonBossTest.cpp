/*
 * Runs the moon boss fight by calling damage and attack methods directly and stepping time between
 * them. Damage first goes to the sleds, which pass a share on to the boss; once they are gone the
 * boss takes hits itself, breaks down at half health and returns in a second phase. Tests set
 * flags such as isFieldDestroyed or isSecondPhase to jump straight to a stage. Begin must come
 * before any hit, after the fields a test wants to change. The last test covers the introduction
 * that brings the boss in.
 */
#include <gtest/gtest.h>

#include "BossFixture.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/bosses/BossHealthbar.h"
#include "game/bosses/FightMusicManager.h"
#include "game/bosses/HalloweenBossMotion.h"
#include "game/bosses/MoonBoss.h"
#include "game/bosses/MoonBossSled.h"
#include "game/bosses/MoonieBossIntroduction.h"
#include "game/core/TimeManager.h"
#include "game/tools/CameraMovement.h"

namespace game::testing {
namespace {

// A boss at (0, 8) over the floor with two sleds, candies made from a bare template,
// and attacks that are never due on their own.
class MoonBossTest : public BossFixture {
 protected:
  // The boss stays inactive while its sleds, masks and candy template are filled in, so its
  // start-up code finds them set. Each test activates it through Begin.
  void SetUp() override {
    BossFixture::SetUp();
    auto* go = Child("Moon Boss", nullptr, {0, 8, 0});
    go->SetActive(false);
    boss = go->AddComponent<MoonBoss>();
    for (float x : {-1.0f, 1.0f}) {
      auto* sledObject = Child("Sled", go, {x, -1, 0});
      sledObject->AddComponent<engine::BoxCollider2D>();
      boss->sleds.push_back(sledObject->AddComponent<MoonBossSled>());
    }
    // Even after the second phase halves it to 500 seconds, the cooldown outlasts every test here.
    boss->attackCooldown = {1000, 1000};
    boss->breakdownTime = 2;
    // Masks hold one bit per layer, so 1 << 0 means layer 0 alone.
    boss->groundMask = 1 << 0;
    boss->attack1TargetMask = 1 << 0;
    boss->destructionMask = 1 << 0;
    boss->candyPrefab = engine::Templates::CreateRoot("MoonTest.Candy");
  }
  // Activates the boss and gives it one frame to start up. Changes to sleds or masks belong before
  // this call.
  void Begin() {
    boss->gameObject()->SetActive(true);
    StepFrames(1);
  }
  MoonBossSled* Sled(int i) const { return boss->sleds[static_cast<size_t>(i)].get(); }
  MoonBoss* boss = nullptr;
};

TEST_F(MoonBossTest, TheFieldRefusesDirectHitsUntilTheLastSledFallsAndFallsOnce) {
  Begin();
  boss->TakeDamage(100);
  EXPECT_FLOAT_EQ(boss->health, 2000) << "the field stands";
  MoonBossSled* first = Sled(0);
  MoonBossSled* second = Sled(1);
  first->TakeDamage(100);
  EXPECT_FLOAT_EQ(boss->health, 1970) << "a sled passes 30% on";
  StepFrames(3);
  first->TakeDamage(1000);
  EXPECT_TRUE(first->isDead);
  EXPECT_EQ(first->transform()->parent(), nullptr) << "a dead sled falls off";
  EXPECT_EQ(first->gameObject()->layer(), 7);
  EXPECT_FALSE(boss->isFieldDestroyed);
  second->TakeDamage(2000);
  EXPECT_TRUE(boss->isFieldDestroyed);
  StepFrames(3);
  boss->TakeDamage(100);
  // A sled passes on 30% of the whole hit, even the part beyond its own health: 2000 - 30 - 300 -
  // 600 leaves 1070, and the direct 100 then lands in full, giving 970.
  EXPECT_FLOAT_EQ(boss->health, 1970 - 300 - 600 - 100);
}

TEST_F(MoonBossTest, AnEmptySledSlotDoesNotKeepTheFieldUp) {
  // After Begin the test uses indices 0 and 1 as the two real sleds, so it relies on start-up
  // dropping this empty slot from the front of the list.
  boss->sleds.insert(boss->sleds.begin(), engine::Ref<MoonBossSled>());
  Begin();
  Sled(0)->TakeDamage(1000);
  Sled(1)->TakeDamage(1000);
  EXPECT_TRUE(boss->isFieldDestroyed);
}

TEST_F(MoonBossTest, TheBreakdownRefusesEverythingAndExactlyZeroKills) {
  Begin();
  // Skips the sleds, so that the next 1000 reaches the boss directly and takes it from 2000 to
  // exactly half.
  boss->isFieldDestroyed = true;
  boss->TakeDamage(1000);
  EXPECT_TRUE(boss->isSecondPhase);
  EXPECT_FALSE(boss->isFighting);
  StepFrames(3);
  // A sled hit of 100 would normally cost the boss 30, so health staying at 1000 shows that this
  // route is closed too, as is bleeding.
  Sled(0)->TakeDamage(100);
  boss->TakeBleedingDamage(100);
  EXPECT_FLOAT_EQ(boss->health, 1000);
  // The breakdown lasts 2 seconds; the extra 0.2 carries the test past its end.
  StepSeconds(2.2);
  EXPECT_TRUE(boss->isFighting);
  EXPECT_FLOAT_EQ(boss->attackCooldown[0], 500);
  boss->TakeDamage(1000);
  EXPECT_TRUE(boss->isDead);
  EXPECT_TRUE(statistics->IsBossDefeated(7));
}

TEST_F(MoonBossTest, AtMostThreeCandiesFlyAndOneWhoseTargetVanishedBlowsUpWhereItWas) {
  boss->destructionMask = (1 << 0) | (1 << 3);
  // A slow candy is still in the air when its target is destroyed one second later.
  boss->attack1CandySpeed = 2;
  Begin();
  PhysicalBehaviour* target = SpawnProp({4, 0.5f});
  PhysicalBehaviour* neighbour = SpawnProp({5.5f, 0.5f});
  // Layer 3 is in destructionMask but not in attack1TargetMask: the neighbour cannot be picked as
  // a target, yet a blast can destroy it.
  neighbour->gameObject()->SetLayer(3);
  // Only the counter is raised, no candies exist for these two. That leaves room for one real
  // candy, and the count falls back to 2 when it blows up.
  boss->activeAttack1Candies = 2;
  boss->DoAttack1();
  EXPECT_EQ(boss->activeAttack1Candies, 3);
  boss->DoAttack1();
  EXPECT_EQ(boss->activeAttack1Candies, 3) << "three at a time";
  engine::Ref<PhysicalBehaviour> neighbourRef = neighbour;
  StepSeconds(1);
  engine::Object::Destroy(target->gameObject());
  StepSeconds(6);
  EXPECT_EQ(boss->activeAttack1Candies, 2);
  EXPECT_FALSE(neighbourRef) << "the blast at the last known position took the neighbour";
}

TEST_F(MoonBossTest, WithNoTargetAndNoGroundNeitherAttackDoesAnything) {
  boss->groundMask = 0;
  boss->attack1TargetMask = 0;
  Begin();
  boss->DoAttack1();
  // Set by hand so that the second attack is stopped by the lack of ground and not by the phase.
  boss->isSecondPhase = true;
  boss->DoAttack2();
  EXPECT_EQ(boss->activeAttack1Candies, 0);
  EXPECT_FALSE(boss->isAttackBusy);
}

TEST_F(MoonBossTest, AChargeIgnoresHitsFromItsStrikeToItsEnd) {
  Begin();
  // With the field down and the second phase already on, immunity is the only thing left that can
  // refuse the hit at 1.5 seconds.
  boss->isFieldDestroyed = true;
  boss->isSecondPhase = true;
  SpawnProp({3, 0.5f});
  boss->DoAttack2();
  EXPECT_TRUE(boss->isAttackBusy);
  StepSeconds(1.5);
  EXPECT_TRUE(boss->isDamageImmunity);
  boss->TakeDamage(100);
  EXPECT_FLOAT_EQ(boss->health, 2000);
  StepSeconds(3);
  EXPECT_FALSE(boss->isAttackBusy);
  EXPECT_FALSE(boss->isDamageImmunity);
  boss->TakeDamage(100);
  EXPECT_FLOAT_EQ(boss->health, 1900);
}

TEST_F(MoonBossTest, TheSummonFliesTheCameraInResumingAPausedGameAndABeatenBossStaysAway) {
  auto* intro = engine::GameObject::Create("Intro")->AddComponent<MoonieBossIntroduction>();
  auto* point = Child("Arrival", nullptr, {30, 40, 0});
  intro->bossIntroductionPoint = point->transform();
  intro->bossObjects = {boss->gameObject()};
  auto* time = sceneRoot->AddComponent<TimeManager>();
  intro->LaunchBoss();
  EXPECT_TRUE(CameraMovement::isMovementBlocked);
  StepSeconds(3.1);
  // The pause begins partway through. The introduction has to keep running with the time scale at
  // zero, otherwise it could never lift the pause and finish.
  engine::Time::SetTimeScale(0);
  TimeManager::isPaused = true;
  StepSeconds(3.2);
  EXPECT_EQ(camera->transform()->position(), (engine::Vec3{30, 40, -20}));
  EXPECT_FLOAT_EQ(CameraMovement::mainCamera->orthographicSize, 30);
  EXPECT_FALSE(TimeManager::isPaused) << "the game is resumed for the boss";
  EXPECT_TRUE(boss->gameObject()->activeSelf());
  (void)time;

  auto* eye = engine::GameObject::Create("Cave Eye");
  auto* later = engine::GameObject::Create("Intro 2")->AddComponent<MoonieBossIntroduction>();
  later->caveEyes = {eye};
  // The defeat is recorded after the component is added but before its first frame, which is when
  // the cave eyes are hidden.
  statistics->SetDefeatedBoss(7);
  StepFrames(1);
  EXPECT_FALSE(eye->activeSelf());
  // Lowered because the first introduction raised this static flag; it must stay down after the
  // refused launch.
  CameraMovement::isMovementBlocked = false;
  later->LaunchBoss();
  EXPECT_FALSE(CameraMovement::isMovementBlocked);
}

}  // namespace
}  // namespace game::testing
