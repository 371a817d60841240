/*
 * Flies drones through a joystick and a shared controller, and closes a claw on a box.
 * AddServices() builds the controller that the drones work with, and Drone() gives a body whose
 * setting and hover height agree. A drone holds targetY, which is fixed when it is switched on and
 * changes under control; the tests compare the real position with it after some seconds of
 * settling. The claw test stands apart and uses neither joystick nor controller.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/items/weapons/DroneBehaviour.h"
#include "game/items/weapons/DroneController.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;

class DroneTest : public testing::SandboxFixture {
 protected:
  // The joystick is made first, because the controller needs it before a drone can be steered.
  void AddServices() override {
    SandboxFixture::AddServices();
    GameObject* remote = GameObject::Create("Drone control");
    joystick = GameObject::Create("Joystick", remote->transform())->AddComponent<FixedJoystick>();
    controller = remote->AddComponent<DroneController>();
    controller->movementJoystick = joystick;
  }
  // A 5 kg drone two units wide, its feet at `at`.y - 0.25, its height setting `height`.
  // (The upright spring needs a body of some inertia to stay stable at the physics step.)
  DroneBehaviour* Drone(Vec2 at, float height = 3, bool global = false) {
    PhysicalBehaviour* body = SpawnProp(at, MaterialType::Metal, {2, 0.5f}, "Drone");
    body->rb->SetMass(5);
    auto* parameter = body->gameObject()->AddComponent<ParameterBehaviour>();
    parameter->_float = height;
    auto* drone = body->gameObject()->AddComponent<DroneBehaviour>();
    drone->parameterBehaviour = parameter;
    // Kept equal to the parameter, so that the drone starts with one height whichever of the two
    // it reads.
    drone->hoverHeight = height;
    drone->useGlobalHeight = global;
    return drone;
  }
  FixedJoystick* joystick = nullptr;
  DroneController* controller = nullptr;
};

// The box ends at y 2 and the first drone's centre is at 2.25, so it stands 0.25 above the box.
// Its target is 3 + 0.25 = 3.25 as a world height; the box's own 2 units do not enter the sum. The
// global drone takes its setting of 5 as it is, wherever it started.
TEST_F(DroneTest, ADroneHoversAtItsSettingAboveWhatItStoodOnOrAtThatHeightGlobally) {
  PhysicalBehaviour* box = SpawnProp({0, 1}, MaterialType::Wood, {2, 2}, "Box");
  box->rb->SetBodyType(engine::RigidbodyType2D::Static);
  DroneBehaviour* local = Drone({0, 2.25f});
  DroneBehaviour* global = Drone({6, 0.25f}, 5, true);
  StepFrames(2);
  local->Interact();
  global->Interact();
  EXPECT_NEAR(local->targetY, 3 + 0.25f, 0.05f) << "the setting plus the height above the box";
  EXPECT_NEAR(global->targetY, 5, 1e-4f);
  StepSeconds(6);
  EXPECT_NEAR(local->transform()->position().y, local->targetY, 0.3f);
  EXPECT_NEAR(global->transform()->position().y, 5, 0.3f);
}

// The input stays until it is overwritten, so each assignment starts a new phase: full right, then
// up with no sideways input, then released. The drone must brake sideways while it climbs, and
// after the release keep the height it had reached.
TEST_F(DroneTest, UnderControlItLeansIntoItsFlightStopsQuicklyAndHoldsTheHeightItWasLeftAt) {
  DroneBehaviour* drone = Drone({0, 0.25f});
  StepFrames(2);
  drone->Control();
  ASSERT_TRUE(controller->isControlling);
  EXPECT_TRUE(drone->isEnabled) << "switched on by taking control";
  StepSeconds(3);
  joystick->input = {1, 0};
  StepSeconds(1.5);
  EXPECT_NEAR(drone->rb->velocity().x, drone->horizontalSpeed, 0.5f);
  float lean = drone->rb->rotation();
  EXPECT_LT(lean, -1) << "clockwise when moving right";
  EXPECT_GT(lean, -20);
  joystick->input = {0, 1};
  StepSeconds(0.5);
  EXPECT_LT(std::fabs(drone->rb->velocity().x), 0.5f) << "slowed to a stop";
  joystick->input = {0, 0};
  StepFrames(1);
  float held = drone->targetY;
  // The setting is the target without the offset, so the parameter is written back as targetY
  // minus offsetHeight.
  EXPECT_NEAR(drone->parameterBehaviour->_float, held - drone->offsetHeight, 1e-3f) << "the setting follows";
  StepSeconds(4);
  EXPECT_NEAR(drone->transform()->position().y, held, 0.3f);
  EXPECT_NEAR(drone->rb->rotation(), 0, 3) << "upright again";
}

TEST_F(DroneTest, ControlPassesOnlyThroughAFreeControllerAndEndsWithItsDrone) {
  DroneBehaviour* first = Drone({0, 0.25f});
  DroneBehaviour* second = Drone({4, 0.25f});
  DroneBehaviour* third = Drone({8, 0.25f});
  StepFrames(2);
  first->Control();
  // A press on another drone while control is held just releases it. It takes a further press, now
  // with a free controller, to take over the second drone.
  second->Control();
  EXPECT_FALSE(controller->isControlling) << "the second press ends control";
  second->Control();
  EXPECT_EQ(controller->currentDrone.get(), second);
  engine::Object::Destroy(third->gameObject());
  // Gives the removal time to take effect before the controller is checked.
  StepFrames(2);
  EXPECT_EQ(controller->currentDrone.get(), second) << "another drone's removal leaves control alone";
  engine::Object::Destroy(second->gameObject());
  StepFrames(2);
  EXPECT_FALSE(controller->isControlling);
}

// Interact() switches between closed and open, so the four calls close on nothing, open, close on
// the box and open again. The tips' own colliders lie where the claw searches; listed in
// ignoredColliders, they must not count as a catch.
TEST_F(DroneTest, AClosedClawGrabsABoxButNeverItsOwnPartsAndDropsItWhenOpened) {
  engine::Physics2D::gravity = {0, 0};
  PhysicalBehaviour* body = SpawnProp({0, 10}, MaterialType::Metal, {1, 0.3f}, "Claw");
  auto* claw = body->gameObject()->AddComponent<DroneGrappler>();
  claw->grapplerRoot = body->rb;
  // Builds one side: an arm under the body and a tip under the arm, so that turning the arm
  // carries the tip along.
  auto jaw = [&](float x) {
    GameObject* arm = GameObject::Create("Jaw", body->transform());
    arm->transform()->SetLocalPosition({x, -0.2f, 0});
    GameObject* tip = GameObject::Create("Tip", arm->transform());
    tip->transform()->SetLocalPosition({0, -0.4f, 0});
    tip->AddComponent<engine::CircleCollider2D>()->SetRadius(0.02f);  // a part of the claw itself
    return std::pair{arm->transform(), tip->transform()};
  };
  auto [left, leftTip] = jaw(-0.3f);
  auto [right, rightTip] = jaw(0.3f);
  claw->leftClaw = left, claw->leftClawTip = leftTip, claw->rightClaw = right, claw->rightClawTip = rightTip;
  claw->ignoredColliders = {leftTip->GetComponent<engine::Collider2D>(), rightTip->GetComponent<engine::Collider2D>()};
  claw->Interact();
  StepSeconds(0.5);
  EXPECT_FALSE(claw->hasGrabbed) << "closed on nothing";
  claw->Interact();
  StepSeconds(0.3);
  // Placed on the left tip after the claw has had 0.3 s to open, so that the next closing finds it
  // within reach.
  PhysicalBehaviour* box = SpawnProp(Vec2(leftTip->position()), MaterialType::Wood, {0.4f, 0.4f}, "Box");
  claw->Interact();
  StepSeconds(0.5);
  ASSERT_TRUE(claw->hasGrabbed);
  EXPECT_EQ(claw->grabbedObject.get(), box->gameObject());
  claw->Interact();
  // The joint that held the box gets two frames to disappear.
  StepFrames(2);
  EXPECT_FALSE(claw->joint);
}

}  // namespace
}  // namespace game
