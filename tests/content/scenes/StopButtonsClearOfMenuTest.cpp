#include <gtest/gtest.h>

#include "content/catalogue/Catalogue.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/tools/ContextMenu.h"
#include "tests/content/scenes/HumanPlayFixture.h"

namespace content {
namespace {

using engine::Vec2;

// The stop-resize button along the bottom of the screen never lies over the context menu:
// a crate's menu opened low on the screen keeps every entry pressable.
class StopButtonsClearOfMenuTest : public testing::HumanPlayFixture {};

TEST_F(StopButtonsClearOfMenuTest, TheLowestEntryOfAMenuOpenedLowIsPressedWhileResizing) {
  LoadSandbox();
  Vec2 middle(game::CameraMovement::mainCamera->transform()->position());
  game::PhysicalBehaviour* crate = SpawnAt(kWoodenCrateId, middle);
  ASSERT_NE(crate, nullptr);
  engine.StepSeconds(2);
  ChooseFromMenu(At(crate->transform()), "Resize");
  engine::Button* stop = ButtonCaptioned("Stop resizing");
  ASSERT_NE(stop, nullptr) << "the stop button shows";
  engine::Vec2 tap = ToScreen(At(crate->transform()));
  ASSERT_LT(tap.y, 200) << "the crate lies low on the screen, above the stop button";

  engine.StepSeconds(0.3);
  PressAt(tap);
  ReleaseMouse();
  PressAt(tap);
  ReleaseMouse();
  ASSERT_TRUE(game::ContextMenu::isContextOpened);
  engine.StepSeconds(0.3);
  // A menu taller than the room above the button scrolls: its last entry is brought up.
  auto* frame = engine::GameObject::Find("Context Menu")->GetComponent<engine::RectTransform>();
  engine::Input::InjectMouseMove(Centre(frame));
  engine::Input::InjectMouseWheel({0, -30});
  engine.StepFrames(3);
  Press(ButtonCaptioned("Disable wires"));
  EXPECT_TRUE(crate->isWiresDisabled) << "the entry took the press";
  EXPECT_TRUE(stop->gameObject()->activeInHierarchy()) << "not the stop button: the crate is still being resized";
}

}  // namespace
}  // namespace content
