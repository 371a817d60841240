#include <gtest/gtest.h>

#include "content/catalogue/Catalogue.h"
#include "game/core/ViewCamera.h"
#include "game/living/HumanoidController.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/ContextActions.h"
#include "tests/content/scenes/HumanPlayFixture.h"

namespace content {
namespace {

// The camera follows one thing at a time: following an object from its menu takes the
// camera from a controlled body's follow, and the stop button ends whichever follow runs.
class CameraFollowHandOverTest : public testing::HumanPlayFixture {};

TEST_F(CameraFollowHandOverTest, FollowingAnObjectTakesTheCameraFromAControlledBody) {
  LoadSandboxWithHuman({4, 1.6f});
  ChooseFromMenu(At(body->transform()), "Control");
  game::HumanoidController* controller = game::HumanoidController::Instance;
  ASSERT_NE(controller, nullptr);
  Press(ButtonCaptioned("Follow"));
  ASSERT_TRUE(controller->isFollowing);

  // Tapped as it drops in, while it is still above the control buttons along the bottom.
  game::PhysicalBehaviour* crate = SpawnAt(kWoodenCrateId, {6.5f, 3});
  ASSERT_NE(crate, nullptr);
  ChooseFromMenu(At(crate->transform()), "Follow");
  EXPECT_FALSE(controller->isFollowing) << "the body's follow ended";
  EXPECT_EQ(game::CameraMovement::Instance->followTarget.get(), crate->transform());

  Press(ButtonCaptioned("Stop following"));
  EXPECT_FALSE(game::CameraMovement::Instance->followTarget);
  EXPECT_FALSE(game::CameraMovement::isFollowing);

  // The body's own follow, ended by the stop button, ends in the body's controller.
  Press(ButtonCaptioned("Follow"));
  ASSERT_TRUE(controller->isFollowing);
  game::ContextActions::StopFollowing();
  EXPECT_FALSE(controller->isFollowing);
  EXPECT_FALSE(game::CameraMovement::Instance->followTarget);
}

}  // namespace
}  // namespace content
