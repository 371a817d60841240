#include <gtest/gtest.h>

#include "HumanPlayFixture.h"
#include "content/catalogue/Catalogue.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "game/core/ColorPicker.h"
#include "game/core/ColorPickerManager.h"
#include "game/core/Settings.h"
#include "game/core/Utility.h"
#include "game/core/WoundType.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/WoundBehaviour.h"
#include "engine/ui/Slider.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;

// Props and bodies as the player sees them on screen: the pixels of the drawn sandbox.
class DrawnPropsTest : public testing::HumanPlayFixture {
 protected:
  // The colour drawn at world point `world` once a frame has run (masks write their
  // placement into their materials each frame).
  Color DrawnAt(Vec2 world) {
    engine.StepFrame();
    engine::Graphics::DrawFrame();
    auto shot = engine::Graphics::CaptureScreen();
    EXPECT_TRUE(shot.ok()) << shot.error();
    if (!shot.ok()) return Color::clear();
    Vec2 at = ToScreen(world);
    return (*shot)->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
  }
  static Vec2 Local(const game::PhysicalBehaviour* item, Vec2 offset) {
    engine::Vec3 p = item->transform()->TransformPoint({offset.x, offset.y, 0});
    return {p.x, p.y};
  }
};

// A colour chosen in the lamp's menu shows on its glass and bulb, not only in its light;
// the metal foot keeps its paint.
TEST_F(DrawnPropsTest, ALampsChosenColourTintsItsGlassButNotItsFoot) {
  LoadSandbox();
  game::PhysicalBehaviour* lamp = SpawnAt(kLampId, {0, 1.0f});
  ASSERT_NE(lamp, nullptr);
  engine.StepSeconds(1.5);
  const Vec2 bulb{0, 5.0f / 32}, foot{0, -11.0f / 32};
  Color glassBefore = DrawnAt(Local(lamp, bulb)), footBefore = DrawnAt(Local(lamp, foot));
  EXPECT_GT(glassBefore.g, 0.6f) << "clear glass at first";

  ChooseFromMenu(Local(lamp, {0, 0}), "Change color");
  game::ColorPickerManager* picker = game::ColorPickerManager::Instance;
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(picker->colorPickerObject->activeSelf());
  auto& channels = picker->colorPickerBehaviour->channels;
  channels[0]->SetValue(1.0f);
  channels[1]->SetValue(0.1f);
  channels[2]->SetValue(0.1f);
  Press(picker->posButton.get());
  engine.StepFrames(2);

  Color glass = DrawnAt(Local(lamp, bulb)), footAfter = DrawnAt(Local(lamp, foot));
  EXPECT_GT(glass.r, 0.5f) << "red glass";
  EXPECT_LT(glass.g, glassBefore.g * 0.4f);
  EXPECT_LT(glass.b, glassBefore.b * 0.4f);
  EXPECT_NEAR(footAfter.r, footBefore.r, 0.02f) << "the foot keeps its metal grey";
  EXPECT_NEAR(footAfter.g, footBefore.g, 0.02f);
}

// With gore on, as the options switch it.
class DrawnWoundsTest : public DrawnPropsTest {
 protected:
  void SetUp() override {
    DrawnPropsTest::SetUp();
    gore = game::Settings::isGoreEnabled;
    game::Settings::isGoreEnabled = true;
  }
  void TearDown() override {
    game::Settings::isGoreEnabled = gore;
    DrawnPropsTest::TearDown();
  }
  static bool IsBlood(Color c) { return c.r > 0.3f && c.r > c.g + 0.2f && c.r > c.b + 0.2f; }
  bool gore = false;
};

// A critical wound at the edge of the torso, where no bone lies under the skin, opens a
// hole; blood that lay on the skin there is gone with it, and stays where the skin does.
TEST_F(DrawnWoundsTest, BloodOnTheSkinIsGoneWhereACriticalWoundOpensAHole) {
  ASSERT_NO_FATAL_FAILURE(LoadSandboxWithHuman());
  engine::GameObject* pause = engine::GameObject::Find("Pause");
  ASSERT_NE(pause, nullptr);
  Press(pause->GetComponent<engine::Button>());  // the body holds still for the pictures
  engine::GameObject* torso = body->gameObject();  // the human's root part
  // The torso's picture is 12 by 22 texels, its bone the middle half of its width: texel
  // column k lies between -6 + k and -5 + k texels from the centre. The front arm hangs
  // over the middle, so everything here happens on the torso's edge.
  auto texel = [torso](float x, float y) {
    constexpr float kTexel = 1.0f / 32;
    engine::Vec3 p = torso->transform()->TransformPoint({x * kTexel, y * kTexel, 0});
    return Vec2{p.x, p.y};
  };
  const Vec2 hole = texel(-4.5f, 0), skin = texel(-4.5f, 7);
  ASSERT_FALSE(IsBlood(DrawnAt(hole)));

  // The body's own blood splats, as a bleeding part leaves them where it touches another:
  // each is blood all round its middle.
  auto* living = torso->GetComponent<game::LivingBehaviour>();
  for (Vec2 splat : {hole, skin})
    ASSERT_TRUE(game::Utility::TrySetDecal(living->decal.get(), torso, {splat.x, splat.y, 0}, 0, {}, false));
  ASSERT_TRUE(IsBlood(DrawnAt(hole))) << "blood on the edge of the torso";
  ASSERT_TRUE(IsBlood(DrawnAt(skin)));

  // Columns 0 to 2 of the five middle rows: no bone there, so the skin goes.
  torso->GetComponent<game::WoundBehaviour>()->CreateWound(hole, {2, 3}, game::WoundType::Critical, false, nullptr,
                                                           0.2f, 0.55f, 1);
  Color inHole = DrawnAt(hole);
  EXPECT_FALSE(IsBlood(inHole)) << "blood shown over the hole: " << inHole.r << ", " << inHole.g << ", " << inHole.b;
  EXPECT_TRUE(IsBlood(DrawnAt(skin))) << "the blood on the skin above the hole stays";
}

}  // namespace
}  // namespace content
