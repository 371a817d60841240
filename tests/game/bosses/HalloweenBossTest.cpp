/*
 * Drives the Halloween boss through damage, its mid-fight breakdown, the loss of its hands, its
 * sweeping attack and the scene that follows its defeat. Damage enters through one method for the
 * head and one for each hand; hand damage leaks to the head, and all of them share a short hit
 * cooldown, so tests step two frames between hits that should count. Attacks are started by hand,
 * because the cooldown set here keeps the boss from starting its own. Defeat is read from and
 * written to the statistics service under key 6.
 */
#include <gtest/gtest.h>

#include "BossFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "engine/object/Time.h"
#include "game/bosses/BossHealthbar.h"
#include "game/bosses/FightMusicManager.h"
#include "game/bosses/HalloweenBoss.h"
#include "game/bosses/HalloweenBossMotion.h"
#include "game/bosses/HalloweenBossIntroduction.h"
#include "game/tools/CameraMovement.h"

namespace game::testing {
namespace {

// A boss at (0, 5) with hands at (-2, 4) and (2, 4), ten teeth, no attacks due for a
// long while, and a sandbox prop at (6, 0.5).
class HalloweenBossTest : public BossFixture {
 protected:
  void SetUp() override {
    BossFixture::SetUp();
    root = engine::GameObject::Create("Boss Root");
    auto* head = Child("Head", root, {0, 5, 0});
    // The head stays inactive until hands, teeth and cooldowns are in place, so the boss starts up
    // fully wired.
    head->SetActive(false);
    auto* right = Child("Right Hand", head, {2, -1, 0});
    auto* left = Child("Left Hand", head, {-2, -1, 0});
    right->AddComponent<engine::BoxCollider2D>();
    left->AddComponent<engine::BoxCollider2D>();
    boss = head->AddComponent<HalloweenBoss>();
    boss->rightHandTransform = right->transform();
    boss->leftHandTransform = left->transform();
    for (int i = 0; i < 10; ++i) boss->tooths.push_back(Child("Tooth", head, {0, 0, 0}));
    boss->attackCooldown = {1000, 1000};
    boss->randomArmChance = 0;
    head->SetActive(true);
    StepFrames(1);
  }
  int Teeth() const { return static_cast<int>(boss->tooths.size()); }
  engine::GameObject* root = nullptr;
  HalloweenBoss* boss = nullptr;
};

TEST_F(HalloweenBossTest, HeadAndHandsShareOneCooldownAndExactlyZeroHealthIsStillAlive) {
  boss->OnDamagedHead(100);
  boss->OnDamagedRArm(100);
  EXPECT_FLOAT_EQ(boss->rArmHealth, 2000) << "the head's hit started the shared cooldown";
  StepFrames(2);
  boss->OnDamagedRArm(100);
  EXPECT_FLOAT_EQ(boss->rArmHealth, 1900);
  EXPECT_FLOAT_EQ(boss->health, 2000 - 100 - 30) << "a hand passes 30% on to the head";

  // The second phase is set by hand because health this low would otherwise start the breakdown,
  // which refuses hits.
  boss->health = 10;
  boss->isSecondPhase = true;
  StepFrames(2);
  // The hit takes 10 from 10, and death needs health below zero, so one more point is required.
  boss->OnDamagedHead(10);
  EXPECT_FLOAT_EQ(boss->health, 0);
  EXPECT_FALSE(boss->isDead);
  StepFrames(2);
  boss->OnDamagedHead(1);
  EXPECT_TRUE(boss->isDead);
  EXPECT_TRUE(statistics->IsBossDefeated(6));
  EXPECT_TRUE(boss->leftArmDead && boss->rightArmDead) << "the hands die with the boss";
}

TEST_F(HalloweenBossTest, OneHugeHitKillsWithoutABreakdownAndTeethFallPerTwoHundredRawDamage) {
  // The 450 points pass the threshold of 200 twice but cost one tooth, and the count starts again
  // from zero. The next 150 are then too few, and 50 more reach 200 and take the second tooth.
  boss->OnDamagedHead(450);
  EXPECT_EQ(Teeth(), 9) << "damage beyond the threshold is not carried over";
  StepFrames(2);
  boss->OnDamagedHead(150);
  EXPECT_EQ(Teeth(), 9);
  StepFrames(2);
  boss->OnDamagedHead(50);
  EXPECT_EQ(Teeth(), 8);
  StepFrames(2);
  // Health goes from 1350 straight below zero, so death is handled without the breakdown at half
  // health.
  boss->OnDamagedHead(5000);
  EXPECT_TRUE(boss->isDead);
  EXPECT_FALSE(boss->isSecondPhase);
}

TEST_F(HalloweenBossTest, HalfHealthBreaksDownOnceRefusingHitsAndSpeedsTheAttacksUp) {
  // Exactly half of the 2000 health is left, which is already enough to start the breakdown.
  boss->OnDamagedHead(1000);
  EXPECT_TRUE(boss->isSecondPhase);
  EXPECT_FALSE(boss->isAttacking);
  StepFrames(2);
  boss->OnDamagedHead(100);
  EXPECT_FLOAT_EQ(boss->health, 1000) << "no hits during the breakdown";
  StepSeconds(5.2);
  EXPECT_TRUE(boss->isAttacking);
  // The end of the breakdown divides the cooldown by 3.2, from 1000 to 312.5, and a later hit must
  // not divide it again.
  EXPECT_FLOAT_EQ(boss->attackCooldown[0], 1000 / 3.2f);
  boss->OnDamagedHead(100);
  EXPECT_FLOAT_EQ(boss->attackCooldown[0], 1000 / 3.2f) << "only one breakdown";
}

TEST_F(HalloweenBossTest, ADeadHandFallsAwayCostsTheHeadAndLeavesItVulnerable) {
  // The pointer is kept because the boss drops its own reference when the hand dies.
  engine::Transform* right = boss->rightHandTransform.get();
  boss->OnDamagedRArm(2000);
  EXPECT_TRUE(boss->rightArmDead);
  EXPECT_EQ(boss->rightHandTransform.get(), nullptr);
  EXPECT_EQ(right->parent(), nullptr);
  EXPECT_EQ(right->gameObject()->layer(), 7);
  EXPECT_NE(right->gameObject()->GetComponent<engine::Rigidbody2D>(), nullptr);
  // The head loses 30% of the 2000 dealt to the hand, which is 600, and a further 200 for its
  // death, leaving 1200.
  EXPECT_FLOAT_EQ(boss->health, 2000 - 600 - 200) << "the leaked share and the death penalty";
  EXPECT_FLOAT_EQ(boss->bossIncomingMul, 1.2f);
  StepFrames(2);
  boss->OnDamagedLArm(2000);
  EXPECT_FLOAT_EQ(boss->bossIncomingMul, 1.2f * 1.2f) << "two vulnerabilities multiply";
  // Both vulnerabilities have run out by now, and the multiplier must return to 1 without
  // drifting.
  StepSeconds(8.5);
  EXPECT_NEAR(boss->bossIncomingMul, 1, 1e-5f);
  StepSeconds(3);
  EXPECT_EQ(right->gameObject()->GetComponent<engine::Rigidbody2D>(), nullptr) << "physics goes after 3.5 s";
}

TEST_F(HalloweenBossTest, TheHandNearerThePointAttacksAndADeadOrMissingHandIsSkipped) {
  // The result is 0 for the right hand and 1 for the left.
  EXPECT_EQ(boss->PickArm({5, 4, 0}), 0);
  EXPECT_EQ(boss->PickArm({-5, 4, 0}), 1);
  EXPECT_EQ(boss->PickArm({0, 4, 0}), 0) << "a tie goes to the right hand";
  boss->rightArmDead = true;
  EXPECT_EQ(boss->PickArm({5, 4, 0}), 1);
  boss->leftArmDead = true;
  // With both hands dead the result is still 0, so it does not prove that a living hand was found.
  EXPECT_EQ(boss->PickArm({-5, 4, 0}), 0);
}

TEST_F(HalloweenBossTest, ASweepGoesForTheNearestBodyAndMostOftenRemovesIt) {
  // The reference turns empty when the prop is destroyed, which is what ends the loop below.
  engine::Ref<PhysicalBehaviour> prop = SpawnProp({6, 0.5f});
  boss->DoAttack1();
  EXPECT_TRUE(boss->attackBusy);
  EXPECT_TRUE(boss->rightHoverLocked) << "the right hand is nearer";
  // Three seconds cover a whole sweep, including the hand's way back to its place 2 units right of
  // the head.
  StepSeconds(3);
  EXPECT_FALSE(boss->attackBusy);
  EXPECT_FALSE(boss->rightHoverLocked);
  EXPECT_NEAR(boss->rightHandTransform->localPosition().x, 2, 0.05f) << "back home";
  // Each strike removes a body without a destruction component 91 times in 101.
  for (int i = 0; i < 10 && prop; ++i) {
    boss->DoAttack1();
    StepSeconds(3);
  }
  EXPECT_FALSE(prop);
}

TEST_F(HalloweenBossTest, ABeatenBossOpensTheChangedMapAndTheOutroUnlocksTheReward) {
  auto* intro = engine::GameObject::Create("Intro")->AddComponent<HalloweenBossIntroduction>();
  auto* changes = engine::GameObject::Create("Changes");
  changes->SetActive(false);
  auto* later = engine::GameObject::Create("Later Boss");
  later->SetActive(false);
  auto* canvas = engine::GameObject::Create("Outro");
  canvas->SetActive(false);
  intro->defeatedBossMapChanges = changes;
  intro->bossObjects = {later};
  intro->outroCanvas = canvas;
  // The defeat is recorded before the first frame, so the introduction already finds it when it
  // starts.
  statistics->SetDefeatedBoss(6);
  StepFrames(1);
  EXPECT_TRUE(changes->activeSelf());
  intro->Introduction();
  EXPECT_FALSE(later->activeSelf());
  // Movement is blocked first so that a fight that did start would show by releasing it.
  CameraMovement::isMovementBlocked = true;
  intro->StartFight();
  EXPECT_TRUE(CameraMovement::isMovementBlocked) << "a beaten boss's fight does not start";

  intro->StartOutro();
  EXPECT_TRUE(canvas->activeSelf());
  // No game time passes at scale 0, so 40 stepped seconds must not end an outro that closes within
  // 32.5 seconds of game time.
  engine::Time::SetTimeScale(0);
  StepSeconds(40);
  EXPECT_TRUE(canvas->activeSelf()) << "the outro waits in game time";
  engine::Time::SetTimeScale(1);
  StepSeconds(32.5);
  EXPECT_FALSE(canvas->activeSelf());
  EXPECT_FALSE(CameraMovement::isMovementBlocked);
}

}  // namespace
}  // namespace game::testing
