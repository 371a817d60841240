/*
 * Presses heat against an arm and checks the damage, the growing contact time and the fireproof
 * exemption.
 */
#include <gtest/gtest.h>

#include "BodyFixture.h"

using namespace engine;

namespace game {
namespace {

class ContactBurnTest : public testing::BodyFixture {};

TEST_F(ContactBurnTest, HeatAboveSixtyDegreesHurtsAndFireproofSkinTakesNothing) {
  Body b = SpawnBody({0, 3});
  LivingBehaviour* arm = b.arm();
  arm->ContactBurn({1.5f, 3}, 60, 1);
  EXPECT_FLOAT_EQ(arm->health, 100) << "exactly 60 degrees does nothing";
  arm->ContactBurn({1.5f, 3}, 160, 0.5f);
  // (160 - 60) degrees x 0.08 x 0.5 s = 4 damage, which leaves 96.
  EXPECT_FLOAT_EQ(arm->health, 100 - 100 * 0.08f * 0.5f);
  EXPECT_FLOAT_EQ(arm->contactBurnDuration, 0.5f);
  arm->ContactBurn({1.5f, 3}, 160, 0.5f);
  EXPECT_FLOAT_EQ(arm->contactBurnDuration, 1.0f) << "an unbroken contact keeps growing";
  // No contact arrives for 1.2 s, long enough to count as a break.
  StepSeconds(1.2);
  arm->ContactBurn({1.5f, 3}, 160, 0.25f);
  EXPECT_FLOAT_EQ(arm->contactBurnDuration, 0.25f) << "after a pause the mark starts small again";
  arm->isFireproof = true;
  float before = arm->health;
  arm->ContactBurn({1.5f, 3}, 500, 1);
  EXPECT_FLOAT_EQ(arm->health, before);
}

}  // namespace
}  // namespace game
