/*
 * Runs self-propelled catalogue items through real physics steps and measures the motion they
 * cause. The helpers fix the category to Transport, spawn an item, give it two frames and then
 * interact with it. Activation is a toggle, so an item that starts switched on needs a second
 * interaction.
 */
#include <gtest/gtest.h>

#include "tests/content/catalogue/CatalogueFixture.h"
#include "content/catalogue/Catalogue.h"
#include "content/catalogue/DriveItems.h"
#include "engine/object/Templates.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "game/core/Interactable.h"
#include "game/scene/ItemCatalogue.h"

namespace content {
namespace {

using engine::GameObject;

class DriveItemsContentTest : public testing::CatalogueFixture {
 protected:
  // This overload hides the three-argument one of the base class, hence the qualified call.
  engine::GameObject* Spawn(int32_t id, engine::Vec3 at) { return CatalogueFixture::Spawn(id, at, game::ItemCategory::Transport); }
  GameObject* SpawnAndActivate(int32_t id, engine::Vec3 at) {
    GameObject* go = Spawn(id, at);
    if (!go) return nullptr;
    StepFrames(2);
    go->GetComponent<game::Interactable>()->Interact();
    return go;
  }
};

TEST_F(DriveItemsContentTest, ActivatedDrivesMoveWhatTheyAreOn) {
  // The three items stand ten units apart so that they do not disturb one another while they run
  // together.
  GameObject* thruster = SpawnAndActivate(kThrusterId, {-10, 0.4f, 0});
  GameObject* wheel = SpawnAndActivate(kMotorWheelId, {0, 1.2f, 0});
  GameObject* rocket = SpawnAndActivate(kFlyingRocketId, {10, 4, 0});
  StepSeconds(1.5);
  EXPECT_GT(thruster->transform()->position().y, 2) << "the thruster lifts itself";
  // Forward is the negative direction of the joint speed, so a faster forward turn is a smaller
  // number.
  EXPECT_LT(wheel->GetComponent<engine::WheelJoint2D>()->jointSpeed(), -300) << "the motor turns the tyre forward";
  GameObject* tyre = wheel->transform()->Find("Tyre")->gameObject();
  EXPECT_LT((tyre->transform()->position() - wheel->transform()->position()).magnitude(), 1) << "the tyre stays on";
  // It starts at x = 10, so it has to cover more than four units in the 1.5 seconds.
  EXPECT_GT(rocket->transform()->position().x, 14) << "the rocket flies nose first";
}

TEST_F(DriveItemsContentTest, TheGyroscopeHoldsItsBodyLevel) {
  GameObject* gyro = SpawnAndActivate(kGyroscopeId, {0, 10, 0});
  gyro->GetComponent<game::Interactable>()->Interact();  // it starts on, so the first activation was off
  // The spin is applied after the gyroscope is on and must fall from 400 to below 5 within half a
  // second.
  gyro->GetComponent<engine::Rigidbody2D>()->SetAngularVelocity(400);
  StepSeconds(0.5);
  EXPECT_LT(std::fabs(gyro->GetComponent<engine::Rigidbody2D>()->angularVelocity()), 5);
}

}  // namespace
}  // namespace content
