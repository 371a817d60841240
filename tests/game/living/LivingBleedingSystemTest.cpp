/*
 * Follows a body's blood as bleeding sources drain it, through agony and death from blood loss.
 * AddBleed starts a loop that ticks every half second, takes blood for each source, weakens the
 * source and stops when none is left. Crossing low levels changes the pose and the emote, and
 * reaching zero kills the main part and locks bleeding and draining until SetBlood is called. The
 * tests read the system's internal fields as well as its methods to see that state.
 */
#include <gtest/gtest.h>

#include "BodyFixture.h"

using namespace engine;

namespace game {
namespace {

class LivingBleedingSystemTest : public testing::BodyFixture {
 protected:
  void SetUp() override {
    // The base fixture has to be set up before a body can be spawned, and each test gets a fresh
    // one.
    BodyFixture::SetUp();
    b = SpawnBody({0, 3});
    blood = b.blood;
  }
  Body b;
  LivingBleedingSystem* blood = nullptr;
};

// A tick takes half the current rate and then lowers the rate by 10. A rate of 100 loses 50, 45
// and so on down to 5, which is 275 over ten ticks; a rate of 10 loses 5 once and is gone.
TEST_F(LivingBleedingSystemTest, ABleedLosesBloodTickByTickWhileItClots) {
  struct Case {
    float rate;
    int ticks;
    float lost;
  };
  for (const Case& c : {Case{100, 10, 275}, Case{10, 1, 5}}) {
    SCOPED_TRACE(c.rate);
    blood->RestoreFullBlood(true);
    blood->AddBleed(b.arm(), c.rate);
    // Stopping at 0.45 keeps later checks just short of or past a tick: adding 0.5 per tick lands
    // at 5.45 for ten ticks, after the tenth and clear of its edge.
    StepSeconds(0.45);
    EXPECT_FLOAT_EQ(blood->BloodAmount(), 5000) << "the first loss comes a tick later";
    StepSeconds(0.5 * c.ticks);
    EXPECT_FLOAT_EQ(blood->BloodAmount(), 5000 - c.lost);
    EXPECT_EQ(blood->FindSource(b.arm()), nullptr) << "clotted";
    EXPECT_FALSE(blood->_loopRunning);
  }
  // Blood is not refilled before this step, so it starts at the 4995 left by the second case and
  // must stay there.
  blood->AddBleed(b.arm(), 0.05f);
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(blood->BloodAmount(), 5000 - 5) << "too little to count stops at once";
  EXPECT_TRUE(blood->_sources.empty());
}

TEST_F(LivingBleedingSystemTest, AgonyComesAtAQuarterAndGoesOnlyAboveThirtyPercent) {
  HumanoidEmoteController* faces = AddFaces(b, 2);
  b.body->agonyAnimationIDs = {9};
  b.body->agonyEmoteID = 1;
  // 5000 - 3750 = 1250, exactly a quarter, so the lower limit is inclusive. The gap between the
  // two limits keeps agony from flickering on and off: 1400 still counts as agony, and 1500,
  // exactly 30 percent, ends it.
  blood->DrainBlood(3750);
  EXPECT_TRUE(blood->_isInAgony);
  EXPECT_EQ(b.body->currentAnimationID, 9);
  EXPECT_EQ(faces->currentEmoteID, 1);
  blood->AddBlood(150);
  EXPECT_TRUE(blood->_isInAgony) << "1400 is not yet 30 %";
  blood->AddBlood(100);
  EXPECT_FALSE(blood->_isInAgony);
  EXPECT_EQ(b.body->currentAnimationID, -1);
  EXPECT_EQ(faces->currentEmoteID, -1);
}

TEST_F(LivingBleedingSystemTest, RunningDryKillsTheMainPartOnceUntilBloodIsSetAgain) {
  // The first tick would take 50 from the 40 that are left, so this also covers the clamp at 0.
  blood->SetBlood(40, false);
  blood->AddBleed(b.arm(), 100);
  StepSeconds(0.55);
  EXPECT_FLOAT_EQ(blood->BloodAmount(), 0);
  EXPECT_TRUE(b.torso()->isDead);
  EXPECT_TRUE(blood->_deadTriggered);
  blood->AddBleed(b.arm(), 10);
  EXPECT_TRUE(blood->_sources.empty()) << "a body dead of blood loss bleeds no more";
  blood->AddBlood(500);
  EXPECT_FLOAT_EQ(blood->BloodAmount(), 500) << "added, but no revival";
  EXPECT_TRUE(b.torso()->isDead);
  blood->DrainBlood(100);
  EXPECT_FLOAT_EQ(blood->BloodAmount(), 500) << "draining waits for blood to be set";
  // SetBlood clears the lock, which the drain below needs; without it DrainAllBlood would follow
  // the same refusal as the drain above.
  blood->SetBlood(3000, false);
  EXPECT_FALSE(blood->_deadTriggered);
  blood->DrainAllBlood();
  EXPECT_FLOAT_EQ(blood->BloodAmount(), 0);
}

// A source that has only a particle system carries no bleeding and does not start the loop, so a
// full second passes without removing it. The arm's bleed starts the loop, and its first tick
// drops the idle source while the arm goes on with a rate of 30.
TEST_F(LivingBleedingSystemTest, AParticleOnlySourceWaitsForARunningTick) {
  auto* ps = GameObject::Create("Drip")->AddComponent<ParticleSystem>();
  blood->RegisterBleedParticle(b.hand(), ps);
  StepSeconds(1);
  ASSERT_NE(blood->FindSource(b.hand()), nullptr) << "no tick without a bleed";
  blood->AddBleed(b.arm(), 40);
  StepSeconds(0.55);
  EXPECT_EQ(blood->FindSource(b.hand()), nullptr);
  EXPECT_NE(blood->FindSource(b.arm()), nullptr);
}

}  // namespace
}  // namespace game
