/*
 * Plays the Shadow Keeper fight from the menu to the keeper's defeat, then restarts to see that
 * the victory was kept. The test is one long timeline: each wait lets the introduction, a bomb's
 * fuse, the change of phase or a part of the outro run out before the next checks, so changing one
 * wait shifts the checks after it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BossMapFixture.h"
#include "content/catalogue/Explosives.h"
#include "content/maps/MapScenes.h"
#include "engine/render/Light2D.h"
#include "engine/render/Vignette.h"
#include "engine/ui/Slider.h"
#include "game/bosses/ShadowKeeperBoss.h"
#include "game/core/Interactable.h"
#include "game/tools/CameraMovement.h"

namespace content::testing {
namespace {

class ShadowKeeperFightTest : public BossMapFixture {
 protected:
  game::ShadowKeeperBoss* Boss() { return One<game::ShadowKeeperBoss>(); }
  // A bomb put down in the lair and activated; its fuse burns down there.
  void BombTheLair() {
    // Each call takes 2.6 seconds of game time: 0.1 before the bomb is activated and 2.5 for the
    // fuse and the blast.
    game::PhysicalBehaviour* bomb = SpawnAt(kBombId, {0.5f, 1.5f});
    ASSERT_NE(bomb, nullptr);
    engine.StepSeconds(0.1);
    bomb->GetComponent<game::Interactable>()->Interact();
    engine.StepSeconds(2.5);
  }
  // Reads the height of the third point of the light's outline, which stands for its upper edge.
  static float LightTop() { return Named("Lair Light")->GetComponent<engine::Light2D>()->shapePath()[2].y; }
};

TEST_F(ShadowKeeperFightTest, BlastsInTheLairBeatTheKeeperAndTheForestAboveOpensForGood) {
  OpenFromMenu(kShadowKeeperScene);
  game::ShadowKeeperBoss* boss = Boss();
  ASSERT_NE(boss, nullptr);
  EXPECT_TRUE(boss->gameObject()->activeInHierarchy()) << "entering the arena starts the sequence";
  EXPECT_TRUE(boss->isPreparing);
  EXPECT_GT(std::abs(Named("Left Door")->transform()->localPosition().x), 3.0f) << "the doors slid apart";
  engine.StepSeconds(5);
  ASSERT_FALSE(boss->isPreparing) << "the introduction handed over to the fight";
  EXPECT_FALSE(game::CameraMovement::isMovementBlocked);
  EXPECT_TRUE(boss->healthBarSlider->gameObject()->activeInHierarchy());

  int before = boss->health;
  BombTheLair();
  EXPECT_EQ(boss->health, before - 250) << "a bomb's blast in the lair hurts by its force";
  BombTheLair();
  // The second blast may leave the keeper in the pause before the phase or already in it, so
  // either flag will do; 4 seconds later only the phase itself counts.
  EXPECT_TRUE(boss->isSecondPhasePaused || boss->isSecondPhase);
  engine.StepSeconds(4);
  EXPECT_TRUE(boss->isSecondPhase);
  EXPECT_GT(boss->ScreenEffects().Vignette()->intensity.value, 0.2f);
  Snapshot("shadow_keeper_second_phase");
  ExpectInterfaceUntouchedByEffects();
  // The keeper's object may be destroyed when it dies. The Ref then tests false, which ends the
  // loop and keeps isDied from being read through a dead pointer.
  engine::Ref<game::ShadowKeeperBoss> alive = boss;
  for (int i = 0; i < 3 && alive && !alive->isDied; ++i) BombTheLair();
  ASSERT_TRUE(!alive || alive->isDied);
  EXPECT_EQ(Named("Boss Name")->GetComponent<engine::Text>()->text, "") << "the name plate goes with the keeper";

  // Counted from the last bomb's wait, the outro is checked at 8, 13, 21 and 27 seconds.
  engine.StepSeconds(8);
  EXPECT_TRUE(Named("Outro Card")->activeInHierarchy()) << "the outro's cut-scene plays";
  engine.StepSeconds(5);
  EXPECT_TRUE(Named("Forest")->activeSelf());
  EXPECT_FLOAT_EQ(game::CameraMovement::Instance->movementMaxBounds.y, 48) << "the view may rise to the forest";
  engine.StepSeconds(8);
  EXPECT_TRUE(Named("New Area Card")->activeInHierarchy()) << "the new area is announced";
  EXPECT_FLOAT_EQ(LightTop(), 48) << "the light's edge rose with it";
  engine.StepSeconds(6);
  EXPECT_FALSE(Named("Cutscene Canvas")->activeSelf());
  EXPECT_FALSE(game::CameraMovement::isMovementBlocked);

  // From here on nothing is fought: the opened forest and the defeat line must come from what
  // outlived the restart.
  Restart();
  OpenFromMenu(kShadowKeeperScene);
  auto lines = DefeatedBossLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Shadow Keeper") != std::string::npos; }));
  EXPECT_TRUE(Named("Forest")->activeSelf()) << "a beaten keeper's map opens on the forest";
  EXPECT_FALSE(Named("Shadow Keeper")->activeSelf());
  EXPECT_FLOAT_EQ(game::CameraMovement::Instance->movementMaxBounds.y, 48);
}

}  // namespace
}  // namespace content::testing
