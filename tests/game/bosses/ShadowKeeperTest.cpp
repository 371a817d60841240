/*
 * Tests the shadow keeper with its arms, bomb zones and introduction, mostly through direct calls
 * followed by stepped time. A hit lowers health only when the cooldown is over, time is running
 * and no phase transition is under way, so the order and spacing of hits matter. Half health
 * starts a pause as long as the transition clip, after which the boss gains arms and speed. Arms
 * hold objects through a TargetJoint2D on the object, so the presence of that component tells
 * whether something is being carried.
 */
#include <gtest/gtest.h>

#include "BossFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/render/Light2D.h"
#include "game/bosses/BossDamageTrigger.h"
#include "game/bosses/FightMusicManager.h"
#include "game/bosses/ShadowKeeperArmController.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/bosses/ShadowKeeperBoss.h"
#include "game/bosses/ShadowKeeperIntroduction.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/tools/CameraMovement.h"

namespace game::testing {
namespace {

// The boss at (0, 6) with its arm template, a one-second transition clip, and the
// introduction already over.
class ShadowKeeperTest : public BossFixture {
 protected:
  // The boss is switched on only after its arm template, layer mask and music manager are in
  // place, because start-up makes the arms. FinishPreparing then puts it straight into the fight.
  void SetUp() override {
    BossFixture::SetUp();
    engine::GameObject* arm = engine::Templates::CreateRoot("ShadowKeeperTest.Arm");
    arm->AddComponent<ShadowKeeperArmController>();
    auto* go = Child("Shadow Keeper", nullptr, {0, 6, 0});
    go->SetActive(false);
    boss = go->AddComponent<ShadowKeeperBoss>();
    boss->armPrefab = arm;
    boss->physicalObjectLayer = 1 << 0;
    auto* musicObject = engine::GameObject::Create("Music");
    musicObject->AddComponent<engine::AudioSource>()->playOnAwake = false;
    auto* music = musicObject->AddComponent<FightMusicManager>();
    music->audioSource = musicObject->GetComponent<engine::AudioSource>();
    // 8000 samples on one channel at 8000 per second last one second, which sets how long the boss
    // pauses between phases.
    music->phaseTwoTransitionMusic = engine::AudioClip::Create("transition", 8000, 1, 8000).value();
    boss->musicManager = music;
    go->SetActive(true);
    StepFrames(1);
    boss->FinishPreparing();
  }
  // Waits out the hit cooldown before striking, so consecutive calls all count. Call TakeDamage
  // directly to test a hit that comes too early.
  void Hit(int damage) {
    StepSeconds(1.1);
    boss->TakeDamage(damage);
  }
  ShadowKeeperBoss* boss = nullptr;
};

TEST_F(ShadowKeeperTest, HalfHealthPausesTheBossThenItGrowsArmsAndMovesFaster) {
  EXPECT_EQ(boss->arms.size(), 4u);
  // Health starts at 100: 49 leaves 51, just above half, and one more point reaches 50 and starts
  // the transition.
  Hit(49);
  EXPECT_FALSE(boss->isSecondPhasePaused);
  Hit(1);
  EXPECT_TRUE(boss->isSecondPhasePaused) << "health 50 is half";
  boss->TakeDamage(10);
  StepSeconds(0.5);
  boss->TakeDamage(10);
  EXPECT_EQ(boss->health, 50) << "no hits during the transition";
  // 1.2 seconds have now passed since the transition began, longer than its one-second clip.
  StepSeconds(0.7);
  EXPECT_TRUE(boss->isSecondPhase);
  EXPECT_FALSE(boss->isSecondPhasePaused);
  EXPECT_EQ(boss->arms.size(), 6u);
  EXPECT_FLOAT_EQ(boss->armSpeed, 4);
  EXPECT_FLOAT_EQ(boss->retractSpeed, 6);
  EXPECT_FLOAT_EQ(boss->moveInterval, 5.0f / 3);
  EXPECT_FLOAT_EQ(boss->moveSpeed, 3);
}

TEST_F(ShadowKeeperTest, HitsWaitOutTheCooldownAndAreIgnoredWhilePaused) {
  Hit(10);
  StepSeconds(0.5);
  boss->TakeDamage(10);
  EXPECT_EQ(boss->health, 90) << "a second bomb half a second later";
  // With the time scale at zero, the two seconds stepped below do not make the boss open to hits.
  engine::Time::SetTimeScale(0);
  StepSeconds(2);
  boss->TakeDamage(10);
  EXPECT_EQ(boss->health, 90);
}

TEST_F(ShadowKeeperTest, OneHitFromAboveHalfToZeroDiesAndTheTransitionNeverResumes) {
  // A Ref turns false once its object is destroyed, so it can be checked safely after the boss
  // dies.
  engine::Ref<ShadowKeeperArmController> arm = boss->arms[0];
  // This hit passes half health and reaches zero at once; death has to win over the phase
  // transition.
  Hit(100);
  EXPECT_TRUE(boss->isDied);
  EXPECT_TRUE(statistics->IsBossDefeated(4));
  StepFrames(1);
  EXPECT_FALSE(arm) << "the arms are destroyed";
  // Longer than the transition clip, so a second phase still waiting to start would have shown by
  // now.
  StepSeconds(1.5);
  EXPECT_FALSE(boss->isSecondPhase);
  Hit(10);
  EXPECT_EQ(boss->health, 0);
}

TEST_F(ShadowKeeperTest, WhatAnArmCarriesWhenTheKeeperDiesFallsToTheGround) {
  auto* crate = engine::GameObject::Create("Crate");
  crate->transform()->SetPosition({3, 2, 0});
  auto* body = crate->AddComponent<engine::Rigidbody2D>();
  // Without gravity the crate stays at (3, 2) until the arm reaches it.
  body->SetGravityScale(0);
  crate->AddComponent<engine::BoxCollider2D>();
  auto* physical = crate->AddComponent<PhysicalBehaviour>();
  physical->rb = body;
  engine::Ref<ShadowKeeperArmController> arm = boss->arms[0];
  arm->GrabObject(physical);
  // Steps until the joint exists, giving up after 300 frames so that a failed grab ends in the
  // assertion below and not in an endless loop.
  for (int i = 0; i < 300 && !arm->targetJoint; ++i) StepFrames(1);
  ASSERT_TRUE(arm->targetJoint) << "the arm took the crate";
  StepFrames(3);
  // From here on only the joint holds the crate up, so it falls if the arm's death releases it.
  body->SetGravityScale(1);
  ASSERT_NE(crate->GetComponent<engine::TargetJoint2D>(), nullptr) << "still carried";
  StepSeconds(1.1);  // past the keeper's hit cooldown
  boss->damageCooldown = 0;
  ASSERT_NE(crate->GetComponent<engine::TargetJoint2D>(), nullptr) << "still carried when the keeper dies";
  boss->TakeDamage(100);
  ASSERT_TRUE(boss->isDied);
  // Destroyed objects and components go at the end of a frame, so the joint is looked up only
  // after stepping.
  StepFrames(2);
  EXPECT_EQ(crate->GetComponent<engine::TargetJoint2D>(), nullptr) << "nothing holds the crate any more";
  float y = crate->transform()->position().y;
  StepSeconds(1);
  EXPECT_LT(crate->transform()->position().y, y - 1) << "it falls";
}

TEST_F(ShadowKeeperTest, BombsInTheZoneHurtByATenthOfTheirForceInEveryZoneHoldingThem) {
  // A tenth of the force, with halves rounded to the even number: 2.5 gives 2, 3.5 gives 4 and 0.5
  // gives 0.
  EXPECT_EQ(BossDamageTrigger::DamageOf(25), 2);
  EXPECT_EQ(BossDamageTrigger::DamageOf(35), 4);
  EXPECT_EQ(BossDamageTrigger::DamageOf(5), 0);
  auto* bombObject = engine::GameObject::Create("Bomb");
  auto* collider = bombObject->AddComponent<engine::BoxCollider2D>();
  auto* bomb = bombObject->AddComponent<BombBehaviour>();
  bomb->explosionForce = 100;
  std::vector<BossDamageTrigger*> zones;
  for (int i = 0; i < 2; ++i) {
    auto* zone = engine::GameObject::Create("Zone")->AddComponent<BossDamageTrigger>();
    zone->shadowKeeperBoss = boss;
    zone->OnTriggerEnter2D(collider);
    zone->OnTriggerEnter2D(collider);
    zones.push_back(zone);
  }
  StepSeconds(1.1);
  // Both zones strike within the same explosion. Without a cooldown each takes a tenth of 100, so
  // health goes from 100 to 80.
  boss->damageCooldown = 0;
  bomb->onExplode.Invoke();
  EXPECT_EQ(boss->health, 80) << "once per zone, not once per entry";

  // Leaving schedules the unhooking for later. The bomb returns after 0.2 seconds, and by 0.6
  // seconds the scheduled removal has run.
  zones[0]->OnTriggerExit2D(collider);
  StepSeconds(0.2);
  zones[0]->OnTriggerEnter2D(collider);
  StepSeconds(0.4);
  // Removes the other zone from the count, so that only the zone the bomb re-entered could still
  // change health.
  engine::Object::Destroy(zones[1]->gameObject());
  StepFrames(1);
  bomb->onExplode.Invoke();
  EXPECT_EQ(boss->health, 80) << "the pending removal took the listener of the bomb that came back";
}

TEST_F(ShadowKeeperTest, AnArmCarriesAStaticObjectBackLetsGoAndCanTakeItAgain) {
  // Keeps the arms from finding the prop by themselves, so only the explicit GrabObject calls
  // matter.
  boss->searchRadius = 0;
  PhysicalBehaviour* prop = SpawnProp({3, 2});
  // A static body cannot be pulled by a joint; the arm has to make it dynamic when it takes hold.
  prop->rb->SetBodyType(engine::RigidbodyType2D::Static);
  ShadowKeeperArmController* first = boss->arms[0].get();
  ShadowKeeperArmController* second = boss->arms[1].get();
  first->GrabObject(prop);
  second->GrabObject(prop);
  EXPECT_TRUE(first->IsBusy());
  EXPECT_FALSE(second->IsBusy()) << "one arm per object";
  for (int i = 0; i < 600 && !prop->GetComponent<engine::TargetJoint2D>(); ++i) StepFrames(1);
  ASSERT_NE(prop->GetComponent<engine::TargetJoint2D>(), nullptr);
  EXPECT_EQ(prop->rb->bodyType(), engine::RigidbodyType2D::Dynamic);
  // The carry ends when the arm is no longer busy; 900 frames is only an upper limit.
  for (int i = 0; i < 900 && first->IsBusy(); ++i) StepFrames(1);
  EXPECT_FALSE(first->IsBusy());
  EXPECT_FALSE(ShadowKeeperArmController::IsGrabbed(prop)) << "a finished carry lets the object go";
  StepFrames(1);
  EXPECT_EQ(prop->GetComponent<engine::TargetJoint2D>(), nullptr);
}

TEST_F(ShadowKeeperTest, ABeatenKeeperOpensTheMapInItsDefeatedState) {
  statistics->SetDefeatedBoss(4);
  auto* introObject = engine::GameObject::Create("Intro");
  // Kept inactive until every reference is set, because the introduction reads the recorded defeat
  // and these fields when it starts.
  introObject->SetActive(false);
  auto* intro = introObject->AddComponent<ShadowKeeperIntroduction>();
  auto* forest = engine::GameObject::Create("Forest");
  forest->SetActive(false);
  auto* left = Child("Left Door", nullptr, {0, 0, 0});
  auto* right = Child("Right Door", nullptr, {10, 0, 0});
  auto* light = engine::GameObject::Create("Light")->AddComponent<engine::Light2D>();
  intro->forest = forest;
  intro->doors = {left->transform(), right->transform()};
  intro->freeformLight = light;
  intro->lightAnimationDuration = 1;
  introObject->SetActive(true);
  intro->StartIntro();
  StepSeconds(9);
  EXPECT_TRUE(forest->activeSelf());
  EXPECT_FLOAT_EQ(CameraMovement::Instance->movementMaxBounds.y, 1024);
  EXPECT_FLOAT_EQ(light->shapePath()[2].y, 1000);
  EXPECT_FLOAT_EQ(light->shapePath()[3].y, 1000);
  // Each door slides 200 units outward from its own starting point: 0 to -200 on the left, 10 to
  // 210 on the right.
  EXPECT_NEAR(left->transform()->localPosition().x, -200, 0.11f);
  EXPECT_NEAR(right->transform()->localPosition().x, 210, 0.11f);
}

}  // namespace
}  // namespace game::testing
