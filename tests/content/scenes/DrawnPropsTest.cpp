#include <gtest/gtest.h>

#include "HumanPlayFixture.h"
#include "content/catalogue/Catalogue.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "game/core/ColorPicker.h"
#include "game/core/ColorPickerManager.h"
#include "engine/ui/Slider.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;

// Props as the player sees them on screen: the pixels of the drawn sandbox.
class DrawnPropsTest : public testing::HumanPlayFixture {
 protected:
  // The colour drawn at world point `world` in the frame just drawn.
  static Color DrawnAt(Vec2 world) {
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

}  // namespace
}  // namespace content
