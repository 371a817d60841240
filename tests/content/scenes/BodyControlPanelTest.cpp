/*
 * Checks at two screen sizes that the controls for a human and for a drone lie inside the screen
 * and to the right of the spawn menu. Each test loads the sandbox at the size in GetParam, spawns
 * its subject, picks Control from its menu and measures the rectangles two frames later. The human
 * test then grabs and drops a pistol, following the Use button from dimmed to usable and back, and
 * takes its screenshot while the pistol is held.
 */
#include <gtest/gtest.h>

#include <string>

#include "HumanPlayFixture.h"
#include "content/catalogue/Drones.h"
#include "content/catalogue/Firearms.h"
#include "engine/render/Graphics.h"
#include "game/core/Thing.h"
#include "game/items/weapons/DroneController.h"
#include "game/living/HandBehaviour.h"
#include "game/living/HumanoidController.h"
#include "game/living/Joystick.h"
#include "game/living/LivingPart.h"

namespace content::testing {
namespace {

using engine::Vec2;

struct ScreenSize {
  int width, height;
};

// Writes body_control_<w>x<h>.png beside the test program: a controlled human holding a
// pistol, with the control panel beside the spawn menu.
class BodyControlPanelTest : public HumanPlayFixture, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  struct Box {
    float left, bottom, right, top;
  };
  // Corner 0 is taken as the bottom left and corner 2 as the top right. The box is compared with
  // the screen's width and height directly, so the corners have to be in screen pixels.
  static Box ScreenBox(const engine::GameObject* object) {
    auto c = object->GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
  }
  void ExpectOnScreenAndClearOfTheMenu(const engine::GameObject* object, const std::string& what) {
    Box box = ScreenBox(object);
    Box menu = ScreenBox(engine::GameObject::Find("Inventory"));
    EXPECT_GE(box.left, 0) << what;
    EXPECT_GE(box.bottom, 0) << what;
    EXPECT_LE(box.right, static_cast<float>(GetParam().width)) << what;
    EXPECT_LE(box.top, static_cast<float>(GetParam().height)) << what;
    // Stricter than not overlapping: a control placed above the menu, sharing no pixel with it,
    // fails as well.
    EXPECT_GE(box.left, menu.right) << what << " lies over the spawn menu";
  }
};

TEST_P(BodyControlPanelTest, TheSticksLieOnScreenBesideTheSpawnMenuAndUseShowsWhileSomethingIsHeld) {
  LoadSandbox(GetParam().width, GetParam().height);
  body = SpawnHuman({4, 1.6f});
  ASSERT_NE(body, nullptr);
  engine.StepSeconds(1);
  // The body's position is read after the second has passed, since it may have moved from where it
  // was spawned.
  ChooseFromMenu(At(body->transform()), "Control");
  game::HumanoidController* controller = game::HumanoidController::Instance;
  ASSERT_TRUE(game::HumanoidController::isControlling);
  engine.StepFrames(2);  // the sticks settle when they start
  ExpectOnScreenAndClearOfTheMenu(controller->walkJoystick->gameObject(), "the walk stick");
  ExpectOnScreenAndClearOfTheMenu(controller->armJoystick->gameObject(), "the arm stick");
  for (const char* caption : {"Jump", "Grab", "Use", "Follow", "Stop control"})
    ExpectOnScreenAndClearOfTheMenu(ButtonCaptioned(caption)->gameObject(), caption);
  Box walk = ScreenBox(controller->walkJoystick->gameObject());
  Box arm = ScreenBox(controller->armJoystick->gameObject());
  EXPECT_LT(walk.right, arm.left) << "the sticks do not overlap";

  // The caption occurs once for each hand, so an index picks among the buttons: 0 goes with the
  // LowerArmFront hand used below, 1 with the other.
  engine::Button* use = ButtonCaptioned("Use", 0);
  ASSERT_NE(use, nullptr) << "shown from the start";
  EXPECT_FALSE(use->interactable()) << "nothing held yet";
  game::HandBehaviour* hand = Part(body, "LowerArmFront")->thisHandBehaviour.get();
  ASSERT_NE(PutInto(hand, kPistolId), nullptr);
  // Grab works as a toggle: this press closes the hand on the pistol put into it, and the same
  // press at the end of the test lets it go.
  Press(ButtonCaptioned("Grab", 0));
  ASSERT_TRUE(hand->grabbed);
  EXPECT_TRUE(use->interactable()) << "usable while the pistol is held";
  EXPECT_FALSE(ButtonCaptioned("Use", 1)->interactable()) << "the other hand holds nothing";
  engine.StepSeconds(0.5);
  std::string name = "body_control_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png";
  auto shot = engine::Graphics::Screenshot(name);
  EXPECT_TRUE(shot.ok()) << shot.error();

  Press(ButtonCaptioned("Grab", 0));
  EXPECT_FALSE(use->interactable()) << "dimmed again after the drop";
}

TEST_P(BodyControlPanelTest, TheDroneStickLiesOnScreenBesideTheSpawnMenu) {
  LoadSandbox(GetParam().width, GetParam().height);
  game::PhysicalBehaviour* drone = SpawnAt(kDroneId, {4, 2});
  ASSERT_NE(drone, nullptr);
  engine.StepSeconds(1);
  ChooseFromMenu(At(drone->transform()), "Control");
  engine.StepFrames(2);
  game::DroneController* controller = game::DroneController::Instance;
  ASSERT_TRUE(controller->currentDrone);
  ExpectOnScreenAndClearOfTheMenu(controller->movementJoystick->gameObject(), "the drone's stick");
}

INSTANTIATE_TEST_SUITE_P(Screens, BodyControlPanelTest, ::testing::Values(ScreenSize{1280, 720}, ScreenSize{800, 600}),
                         [](const auto& info) {
                           // Gives names such as 1280x720. GoogleTest wants these names unique and
                           // made of letters, digits and underscores, so a new entry must differ
                           // in width or height.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace content::testing
