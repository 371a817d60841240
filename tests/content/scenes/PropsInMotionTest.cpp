/*
 * Spawns single items, or just starts the game, and checks over stepped frames what changes by
 * itself and what stays. The item tests find a named child under the spawned object and sample it
 * over time, with no input given.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HumanPlayFixture.h"
#include "content/Content.h"
#include "content/catalogue/BossItems.h"
#include "content/catalogue/DriveItems.h"
#include "engine/render/Light2D.h"
#include "game/masking/MultiMaskUpdater.h"

namespace content {
namespace {

using engine::GameObject;

// Catalogue items whose looks keep moving on their own, spawned in the sandbox.
class PropsInMotionTest : public testing::HumanPlayFixture {};

TEST_F(PropsInMotionTest, TheGyroscopesFlywheelKeepsTurning) {
  LoadSandbox();
  GameObject* gyroscope = SpawnAt(kGyroscopeId, {2, 1})->gameObject();
  engine::Transform* rotor = gyroscope->transform()->Find("Rotor");
  ASSERT_NE(rotor, nullptr);
  float before = rotor->localEulerAngles().z;
  engine.StepSeconds(0.1);
  // The remainder takes the shorter way round the circle: from 350 to 40 the difference is -310,
  // which becomes 50. The sign depends on the direction, hence the absolute value below.
  float turned = std::remainder(rotor->localEulerAngles().z - before, 360.0f);
  EXPECT_GT(std::fabs(turned), 30) << "the flywheel turned against its casing";
}

TEST_F(PropsInMotionTest, ThePumpkinLanternsCandleGuttersAndComesBack) {
  LoadSandbox();
  GameObject* lantern = SpawnAt(kPumpkinLanternId, {2, 1})->gameObject();
  engine::Transform* candle = lantern->transform()->Find("Candle");
  ASSERT_NE(candle, nullptr);
  int dark = 0, lit = 0;
  // Both states are counted over the same 300 frames, so a candle stuck either way fails one of
  // the checks.
  for (int frame = 0; frame < 300; ++frame) {
    engine.StepFrame();
    (candle->gameObject()->activeSelf() ? lit : dark) += 1;
  }
  EXPECT_GT(dark, 0) << "the light dropped out now and then";
  EXPECT_GT(lit, dark) << "and mostly burns";
}

// The hidden updater of shared mask data is made as the game starts and outlives scenes.
TEST_F(PropsInMotionTest, TheMaskDataUpdaterIsMadeAtStartAndKept) {
  RegisterContent();
  ASSERT_TRUE(engine::SceneManager::LoadScene(kFirstScene));
  engine.StepFrame();
  auto made = engine::FindObjectsOfType<game::MultiMaskUpdater>(true);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->gameObject()->name, "MultiMaskUpdater");
  LoadSandbox();
  // Compares pointers, so a second updater or a newly made one would fail.
  EXPECT_EQ(engine::FindObjectsOfType<game::MultiMaskUpdater>(true), made) << "kept across the scene load";
}

}  // namespace
}  // namespace content
