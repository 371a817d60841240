/*
 * Runs the boss's movement over many frames and checks its limits: the floor at its starting
 * height, pausing and resuming, and what is left of it without a target. The random generator is
 * seeded before the boss is created, so its wandering, hops and retreats repeat from run to run.
 * Tests change the tuning after the first frame, once start-up is over.
 */
#include <gtest/gtest.h>

#include "../support/SandboxFixture.h"
#include "engine/base/Random.h"
#include "engine/object/Time.h"
#include "game/bosses/HalloweenBossMotion.h"
#include "game/tools/CameraMovement.h"

namespace game::testing {
namespace {

class HalloweenBossMotionTest : public SandboxFixture {
 protected:
  HalloweenBossMotion* Boss(engine::Vec3 at) {
    engine::Random::InitState(7);
    auto* go = engine::GameObject::Create("Boss");
    go->transform()->SetPosition(at);
    motion = go->AddComponent<HalloweenBossMotion>();
    StepFrames(1);
    return motion;
  }
  HalloweenBossMotion* motion = nullptr;
};

TEST_F(HalloweenBossMotionTest, TheBossNeverSinksBelowWhereItStartedEvenRetreatingOrHopping) {
  camera->transform()->SetPosition({0, 12, -10});
  Boss({0, 2, 0});
  // A certain retreat and short waits make retreats and hops frequent enough to test the floor
  // within 600 frames.
  motion->retreatChance = 1;
  motion->retreatCooldownRange = {0.1f, 0.2f};
  motion->hopIntervalRange = {0.1f, 0.3f};
  float lowest = 100;
  bool retreated = false;
  for (int i = 0; i < 600; ++i) {
    StepFrames(1);
    retreated = retreated || motion->retreating;
    lowest = std::min(lowest, motion->transform()->position().y);
  }
  // Without this the floor check could pass on a run where no retreat took place.
  EXPECT_TRUE(retreated);
  EXPECT_GE(lowest, 2.0f - 1e-4f);
}

TEST_F(HalloweenBossMotionTest, PausingStopsTheBossAndResumingRestoresWhatTheLastPauseSaved) {
  Boss({0, 2, 0});
  StepSeconds(1);
  motion->PauseMotion(0.35f);
  // The wait covers the 0.35 s easing, after which the speed limit is zero while the acceleration
  // keeps its value.
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(motion->maxSpeed, 0);
  EXPECT_FLOAT_EQ(motion->accel, 22);
  EXPECT_EQ(motion->vel.magnitude(), 0);
  motion->ResumeMotion(0.35f);
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(motion->maxSpeed, 7);
  EXPECT_FLOAT_EQ(motion->accel, 22);

  // Pauses do not nest: each saves the current speed limit, so the second saves 0 and one resume
  // brings back 0 instead of 7.
  motion->PauseMotion(0.35f);
  StepSeconds(0.5);
  motion->PauseMotion(0.35f);
  StepSeconds(0.5);
  motion->ResumeMotion(0.35f);
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(motion->maxSpeed, 0) << "the second pause saved the stopped speed";
}

TEST_F(HalloweenBossMotionTest, WithoutATargetThereIsNoRetreatAndTheStrafeRunsAlongX) {
  // This has to come before the boss is created, since its start-up then finds no camera to take
  // as a target.
  CameraMovement::mainCamera = nullptr;
  Boss({0, 2, 0});
  ASSERT_EQ(motion->target.get(), nullptr);
  motion->retreatChance = 1;
  motion->useHops = false;
  // With wander, bob and hops off nothing moves the boss vertically, so any motion left is the
  // strafe along x.
  motion->wanderRadiusX = motion->wanderRadiusY = 0;
  motion->hoverBobAmplitude = 0;
  for (int i = 0; i < 300; ++i) {
    StepFrames(1);
    ASSERT_FALSE(motion->retreating);
  }
  EXPECT_NEAR(motion->transform()->position().y, 2, 1e-3f);
  EXPECT_GT(std::fabs(motion->transform()->position().x), 0.05f);
}

}  // namespace
}  // namespace game::testing
