/*
 * Follows a claw drone from the floor to hovering, then hands it to the remote control through its
 * context menu. The control is added before the drone is spawned, and the drone is activated and
 * given time to climb before the menu entry is used.
 */
#include <gtest/gtest.h>

#include "content/catalogue/Drones.h"
#include "content/ui/DronePanel.h"
#include "game/core/Interactable.h"
#include "game/items/weapons/DroneController.h"
#include "tests/content/catalogue/CatalogueFixture.h"

namespace content {
namespace {

using engine::GameObject;

class DronesContentTest : public testing::CatalogueFixture {
 protected:
  GameObject* Spawn(int32_t id, engine::Vec3 at) { return CatalogueFixture::Spawn(id, at, game::ItemCategory::Transport); }
};

TEST_F(DronesContentTest, ADroneRisesToItsHeightAndItsMenuEntryHandsItToTheRemoteControl) {
  AddDroneControl();
  GameObject* item = Spawn(kClawDroneId, {0, 0.5f, 0});
  StepSeconds(1);
  item->GetComponent<game::Interactable>()->Interact();
  StepSeconds(5);
  float feet = item->transform()->position().y;
  EXPECT_NEAR(feet, 3, 0.6f) << "hovering about its setting above the floor";
  auto* body = item->GetComponent<game::PhysicalBehaviour>();
  ASSERT_FALSE(body->contextButtons.empty());
  // The remote control entry is taken to be the last context button, so a button appended after it
  // would break this test.
  body->contextButtons.back().onClick.Invoke();
  auto* controller = game::DroneController::Instance;
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->isControlling);
  EXPECT_TRUE(controller->uiLayout->activeSelf());
  // The grappler is checked without stepping a frame, so it must close within the call.
  controller->OnGrapplerButtonPressed();
  EXPECT_TRUE(controller->currentGrappler->isClosed);
}

}  // namespace
}  // namespace content
