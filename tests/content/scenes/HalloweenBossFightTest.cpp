#include <gtest/gtest.h>

#include <algorithm>

#include "BossMapFixture.h"
#include "content/catalogue/BossItems.h"
#include "content/maps/MapScenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Vignette.h"
#include "engine/render/VolumeProfile.h"
#include "game/bosses/FightMusicManager.h"
#include "game/bosses/HalloweenBoss.h"
#include "game/bosses/HalloweenBossIntroduction.h"
#include "game/bosses/HalloweenMainTotem.h"
#include "game/tools/CameraMovement.h"
#include "content/ui/ToolBar.h"
#include "engine/render/Camera.h"
#include "engine/input/ScreenInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace content::testing {
namespace {

class HalloweenBossFightTest : public BossMapFixture {
 protected:
  // Brings every soul back to the totem with a tap and waits out the camera flight and
  // the boss's arrival.
  void CollectTheSouls() {
    auto souls = AllNamed("Soul");
    ASSERT_EQ(souls.size(), 5u);
    for (engine::GameObject* soul : souls) TapInWorld(At(soul->transform()));
    auto* totem = One<game::HalloweenMainTotem>();
    ASSERT_NE(totem, nullptr);
    ASSERT_EQ(totem->collectedSouls, 5) << "each tap brought one soul back";
    EXPECT_TRUE(game::CameraMovement::isMovementBlocked) << "the camera flies to the totem";
    engine.StepSeconds(18);
  }
  game::HalloweenBoss* Boss() { return One<game::HalloweenBoss>(); }
  struct Box {
    float left, bottom, right, top;
    bool Holds(engine::Vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
  };
  static Box ScreenBox(const engine::GameObject* object) {
    auto c = object->GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
  }
  // Where the player can see a point of the world: on screen, off the spawn menu and off
  // every button of the tool bar.
  static bool InPlainSight(engine::Vec2 world) {
    engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    engine::Vec2 at{s.x, s.y};
    if (at.x < 0 || at.y < 0 || at.x > static_cast<float>(engine::ScreenInfo::width()) ||
        at.y > static_cast<float>(engine::ScreenInfo::height()))
      return false;
    if (ScreenBox(engine::GameObject::Find("Inventory")).Holds(at)) return false;
    engine::GameObject* toolBar = engine::GameObject::Find(kToolBarCanvasName);
    for (engine::Button* button : toolBar->GetComponentsInChildren<engine::Button>())
      if (ScreenBox(button->gameObject()).Holds(at)) return false;
    return true;
  }
  // Hits on the skull, as bullets give them, until `done` holds (or a generous limit).
  template <typename Done>
  void HitHeadUntil(Done done) {
    engine::GameObject* skull = Named("Skull");
    for (int i = 0; i < 600 && !done(); ++i) {
      Hit(skull, 120);
      engine.StepSeconds(0.05);
    }
  }
};

// A player who opens the map sees souls to tap without first searching for them, and the
// sockets the souls light on the totem stand clear of the tool bar while the camera looks
// at the totem.
TEST_F(HalloweenBossFightTest, SoulsShowAtTheStartAndTheTotemsSocketsStandClearOfTheToolBar) {
  OpenFromMenu(kHalloweenScene);
  auto souls = AllNamed("Soul");
  ASSERT_EQ(souls.size(), 5u);
  int seen = 0;
  for (engine::GameObject* soul : souls) seen += InPlainSight(At(soul->transform())) ? 1 : 0;
  EXPECT_GE(seen, 2) << "souls in the first view";
  for (engine::GameObject* soul : souls) TapInWorld(At(soul->transform()));
  // The camera waits 4 s, flies to the totem for 3 s and looks at it for a second.
  engine.StepSeconds(7.5);
  for (int i = 1; i <= 5; ++i) {
    engine::GameObject* socket = Named("Totem Soul " + std::to_string(i));
    ASSERT_NE(socket, nullptr);
    EXPECT_TRUE(socket->activeInHierarchy()) << "socket " << i << " lit";
    EXPECT_TRUE(InPlainSight(At(socket->transform()))) << "socket " << i << " in plain sight";
  }
}

TEST_F(HalloweenBossFightTest, FiveSoulsCallTheBossAndItsDefeatUnlocksTheLanternForGood) {
  OpenFromMenu(kHalloweenScene);
  ASSERT_TRUE(RewardListed(kPumpkinLanternId));
  EXPECT_FALSE(RewardShown(kPumpkinLanternId)) << "the reward stays hidden until the boss is beaten";
  EXPECT_FALSE(Named("Halloween Boss")->activeSelf());

  CollectTheSouls();
  game::HalloweenBoss* boss = Boss();
  ASSERT_NE(boss, nullptr);
  EXPECT_TRUE(boss->gameObject()->activeInHierarchy()) << "the totem brought the boss in";
  EXPECT_FALSE(game::CameraMovement::isMovementBlocked) << "the fight gave the camera back";
  auto* music = One<game::FightMusicManager>();
  ASSERT_TRUE(music && music->isActiveAndEnabled());
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(Named("Health Bar")->activeSelf()) << "the health bar is up";

  HitHeadUntil([&] { return boss->isSecondPhase; });
  ASSERT_TRUE(boss->isSecondPhase);
  engine.StepSeconds(6);
  EXPECT_TRUE(music->isSecondPhase);
  Snapshot("halloween_boss_second_phase");
  ExpectInterfaceUntouchedByEffects();
  EXPECT_GT(boss->ScreenEffects().Vignette()->intensity.value, 0.2f) << "the breakdown darkened the screen";

  engine::Ref<game::HalloweenBoss> alive = boss;
  HitHeadUntil([&] { return !alive || alive->isDead; });
  ASSERT_TRUE(alive && alive->isDead);
  EXPECT_TRUE(music->isBossDead);
  engine.StepSeconds(14);
  EXPECT_TRUE(Named("Outro Canvas")->activeSelf()) << "the outro plays after the dissolve";
  EXPECT_TRUE(RewardShown(kPumpkinLanternId));

  Restart();
  OpenFromMenu(kHalloweenScene);
  EXPECT_TRUE(RewardShown(kPumpkinLanternId)) << "the unlock outlived the restart";
  auto lines = DefeatedBossLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Halloween Boss") != std::string::npos; }));
  EXPECT_TRUE(Named("Defeated Boss Map Changes")->activeSelf()) << "the beaten map shows its changed look";
  for (engine::GameObject* soul : AllNamed("Soul")) TapInWorld(At(soul->transform()));
  engine.StepSeconds(18);
  EXPECT_FALSE(Named("Halloween Boss")->activeSelf()) << "a beaten boss does not come back";
  EXPECT_FALSE(game::CameraMovement::isMovementBlocked);
}

}  // namespace
}  // namespace content::testing
