/*
 * Plays the moon map's boss fight from summoning to reward, using the items and hits a player
 * would use. Explode sets off a charge in the summoning zone, and HitUntil then wears down the
 * sleds, whose loss takes the field away, and after them the body through both phases. The waits
 * between steps let fuses, introductions and fades run their course, so the order of calls and
 * their lengths matter. A second test checks that a charge lying on the cave floor summons the
 * boss too.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BossMapFixture.h"
#include "content/catalogue/BossItems.h"
#include "content/catalogue/Explosives.h"
#include "content/maps/MapScenes.h"
#include "engine/render/Vignette.h"
#include "game/bosses/FightMusicManager.h"
#include "game/core/Interactable.h"
#include "game/bosses/MoonBoss.h"
#include "game/bosses/MoonBossSled.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/tools/CameraMovement.h"

namespace content::testing {
namespace {

class MoonBossFightTest : public BossMapFixture {
 protected:
  game::MoonBoss* Boss() { return One<game::MoonBoss>(); }
  // Puts an item down and activates it, as the interact tool does; its fuse burns down.
  void Explode(int32_t itemId, engine::Vec2 at) {
    // The item is spawned afresh on each call, and a failed spawn ends only this helper.
    game::PhysicalBehaviour* item = SpawnAt(itemId, at);
    ASSERT_NE(item, nullptr);
    engine.StepSeconds(0.2);
    item->GetComponent<game::Interactable>()->Interact();
    engine.StepSeconds(2.5);
  }
  // Over the middle of the cave's mouth, where the summoning zone stands.
  engine::Vec2 ZoneCentre() { return {At(Named("Summoning Zone")->transform()).x, 2}; }
  // Hits `part` as bullets do until `done` holds (or a generous limit).
  template <typename Done>
  void HitUntil(engine::GameObject* part, Done done) {
    // A reference is kept because a hit may destroy the part; it then turns false and the loop
    // ends before touching it again. At most 600 hits 0.05 seconds apart make 30 seconds of
    // fighting.
    engine::Ref<engine::GameObject> target = part;
    for (int i = 0; i < 600 && target && !done(); ++i) {
      Hit(target.get(), 150);
      engine.StepSeconds(0.05);
    }
  }
};

TEST_F(MoonBossFightTest, OnlyTheMoonChargeInTheZoneCallsTheBossWhoseDefeatUnlocksTheCandy) {
  OpenFromMenu(kMoonScene);
  EXPECT_FALSE(RewardShown(kMoonCandyId));
  // The ordinary bomb goes off at the very spot used for the charge below, so only the kind of
  // item can explain the difference.
  Explode(kBombId, ZoneCentre());
  engine.StepSeconds(7);
  EXPECT_FALSE(Named("Moon Boss")->activeSelf()) << "an ordinary bomb calls nothing";

  Explode(kMoonSummoningChargeId, ZoneCentre());
  // The camera is held during the introduction and must be free again once the fight has begun.
  EXPECT_TRUE(game::CameraMovement::isMovementBlocked);
  engine.StepSeconds(3);
  EXPECT_FALSE(Named("Moon Front")->activeSelf()) << "the dust veil over the cave dissolved";
  engine.StepSeconds(8);
  game::MoonBoss* boss = Boss();
  ASSERT_NE(boss, nullptr);
  ASSERT_TRUE(boss->gameObject()->activeInHierarchy());
  EXPECT_TRUE(boss->isActiveAndEnabled()) << "the boss's arrival started the fight";
  EXPECT_FALSE(game::CameraMovement::isMovementBlocked);
  EXPECT_TRUE(One<game::FightMusicManager>()->IsPlaying());

  engine::GameObject* body = Named("Moon Body");
  // A hit of 300 that leaves health at exactly 2000 shows that nothing got through; the same
  // figure is the baseline for the share passed on by the sleds.
  Hit(body, 300);
  EXPECT_FLOAT_EQ(boss->health, 2000) << "the field turns direct hits away";
  for (engine::GameObject* sled : AllNamed("Sled")) {
    auto* s = sled->GetComponent<game::MoonBossSled>();
    HitUntil(sled, [&] { return s->isDead; });
  }
  EXPECT_TRUE(boss->isFieldDestroyed) << "the last sled took the field down";
  EXPECT_LT(boss->health, 2000) << "the sleds' hits passed on a share";
  engine.StepSeconds(2.5);
  EXPECT_FALSE(Named("Shield Field")->activeSelf());

  HitUntil(body, [&] { return boss->isSecondPhase; });
  ASSERT_TRUE(boss->isSecondPhase);
  engine.StepSeconds(4.5);
  EXPECT_GT(boss->ScreenEffects().Vignette()->intensity.value, 0.2f);
  Snapshot("moon_boss_second_phase");
  ExpectInterfaceUntouchedByEffects();
  // Lets the loop stop if the boss vanishes, while the assertion after it insists that the boss is
  // still there and marked dead.
  engine::Ref<game::MoonBoss> alive = boss;
  HitUntil(body, [&] { return !alive || alive->isDead; });
  ASSERT_TRUE(alive && alive->isDead);
  engine.StepSeconds(10);
  EXPECT_TRUE(Named("Outro Canvas")->activeSelf());
  EXPECT_TRUE(RewardShown(kMoonCandyId));

  // From here on the reward and the defeat must come from what was saved, not from the finished
  // fight's objects.
  Restart();
  OpenFromMenu(kMoonScene);
  EXPECT_TRUE(RewardShown(kMoonCandyId));
  auto lines = DefeatedBossLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Moon Boss") != std::string::npos; }));
  EXPECT_FALSE(Named("Cave Eyes")->activeSelf()) << "the beaten cave stays dark";
  Explode(kMoonSummoningChargeId, ZoneCentre());
  engine.StepSeconds(8);
  EXPECT_FALSE(Named("Moon Boss")->activeSelf()) << "a beaten boss is not called again";
}

// The charge dropped into the cave and set off where it lies on the cave's floor, in the
// middle of the mouth or at its near edge under the label, calls the boss.
TEST_F(MoonBossFightTest, AChargeSetOffOnTheCaveFloorCallsTheBoss) {
  for (float x : {26.0f, 22.0f}) {
    SCOPED_TRACE(x);
    // The map is opened anew for each position, so the second charge does not meet the boss called
    // by the first.
    OpenFromMenu(kMoonScene);
    game::PhysicalBehaviour* charge = SpawnAt(kMoonSummoningChargeId, {x, 6});
    ASSERT_NE(charge, nullptr);
    // The charge falls from a height of 6 and must be at rest before it is set off, or it would
    // not test the floor.
    engine.StepSeconds(2.5);
    ASSERT_LT(std::abs(charge->rb->velocity().y), 0.1f) << "it came to rest on the floor";
    charge->GetComponent<game::Interactable>()->Interact();
    engine.StepSeconds(2.5);
    EXPECT_TRUE(game::CameraMovement::isMovementBlocked) << "the boss's introduction began";
    // With the 2.5 seconds above this makes 13.5 after activation, the same as the first test
    // allows: 2.5 + 3 + 8.
    engine.StepSeconds(11);
    game::MoonBoss* boss = Boss();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->gameObject()->activeInHierarchy()) << "the boss came";
  }
}

}  // namespace
}  // namespace content::testing
