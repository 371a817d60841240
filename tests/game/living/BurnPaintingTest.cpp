/*
 * Sets a limb of a spawned body alight and checks how the burn painting advances over simulated
 * time. Two tests go through the part's fire component, and its burn length and the gore switch
 * decide how far the charring gets. The last one calls the painting directly, with values that
 * make the skin burn through to the bone and end in a named method.
 */
#include <gtest/gtest.h>

#include "BodyFixture.h"
#include "engine/render/Texture2D.h"
#include "game/core/FireDamage.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Settings.h"

using namespace engine;

namespace game {
namespace {

class BurnPaintingTest : public testing::BodyFixture {
 protected:
  // A body whose arm can burn for `seconds` of stages, with gore on unless `gore` is off.
  Body SpawnBurnableBody(int seconds, bool gore = true) {
    Settings::isGoreEnabled = gore;
    return SpawnBody({0, 3}, [seconds](GameObject& root) {
      GameObject* arm = root.transform()->Find("Arm")->gameObject();
      // The fire needs its living part linked by hand, and this happens on the template so that
      // both exist when the spawned parts start.
      arm->AddComponent<FireDamage>()->livingBehaviour = arm->GetComponent<LivingBehaviour>();
      arm->GetComponent<LivingBehaviour>()->burningTime = seconds;
    });
  }
};

TEST_F(BurnPaintingTest, StagesCharTheSkinOncePerSecondAndThenPutTheFireOut) {
  Body b = SpawnBurnableBody(3);
  LivingBehaviour* arm = b.arm();
  FireDamage* fire = arm->physicalBehaviour->fireDamage.get();
  fire->StartBurning();
  ASSERT_TRUE(fire->isBurning);
  StepSeconds(0.9);
  EXPECT_TRUE(arm->woundBehaviour->paintedPixels.empty()) << "the first stage comes after a second";
  StepSeconds(0.2);
  size_t first = arm->woundBehaviour->paintedPixels.size();
  EXPECT_GT(first, 0u);
  EXPECT_LE(first, static_cast<size_t>(arm->pixelsPerBurn));
  StepSeconds(1);
  EXPECT_GT(arm->woundBehaviour->paintedPixels.size(), first);
  EXPECT_TRUE(fire->isBurning);
  // Total time is now 0.9 + 0.2 + 1 + 1.2 = 3.3 s, past the third and last one-second stage.
  StepSeconds(1.2);
  EXPECT_FALSE(fire->isBurning) << "the used-up burn time ends the fire by name";
}

TEST_F(BurnPaintingTest, WithGoreOffNothingIsPaintedAndTheFireBurnsOn) {
  Body b = SpawnBurnableBody(2, false);
  FireDamage* fire = b.arm()->physicalBehaviour->fireDamage.get();
  fire->StartBurning();
  StepSeconds(3);
  EXPECT_TRUE(b.arm()->woundBehaviour->paintedPixels.empty());
  EXPECT_TRUE(fire->isBurning);
}

// With a threshold above every blue, each painted skin pixel burns through and chars the
// bone under it, where there is bone.
TEST_F(BurnPaintingTest, SkinBelowTheBlueThresholdBurnsThroughToTheBone) {
  Body b = SpawnBody({0, 3});
  LivingBehaviour* arm = b.arm();
  WoundBehaviour* wounds = arm->woundBehaviour.get();
  arm->StagePainting({0.1f, 0.1f, 0.1f, 1}, {0.2f, 0.1f, 0.05f, 1}, 1, "Kill", 1, 40, 0.5f, 2, {});
  StepSeconds(1.1);
  ASSERT_FALSE(wounds->paintedPixels.empty());
  int charredBone = 0;
  for (Vec2Int p : wounds->paintedPixels) {
    EXPECT_EQ(wounds->woundedTexture->GetPixel(p.x, p.y).a, 0) << "burnt through at " << p.x << "," << p.y;
    // Column 0 is left out because the bone picture is transparent there, so it would differ from
    // kBone without any charring.
    if (p.x > 0 && wounds->GetBonePixel(p) != kBone) ++charredBone;
  }
  EXPECT_GT(charredBone, 0);
  StepFrames(2);
  EXPECT_TRUE(arm->isDead) << "the ending method is invoked by name";
}

}  // namespace
}  // namespace game
