/*
 * Checks the moving and interactive pieces of the boss maps one at a time: tumbleweed spawns, a
 * drifting space body, a lava valve with its pool, and a hinged door. Each test builds its objects
 * in code, wires their fields and then steps frames or seconds. The valve tests depend most on
 * timing, since the turn, the stream and the pool's rise follow one another and a press inside the
 * cooldown is ignored.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "BossFixture.h"
#include "engine/object/Templates.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/bosses/ChaoticSpaceBody.h"
#include "game/bosses/JointDoor.h"
#include "game/bosses/LavaValve.h"
#include "game/bosses/TumbleweedGenerator.h"
#include "game/items/devices/WaterBehaviour.h"
#include "game/tools/CameraMovement.h"

namespace game::testing {
namespace {

using MapPropsTest = BossFixture;

TEST_F(MapPropsTest, TumbleweedsComeInLowBeyondTheRightEdge) {
  auto* generator = engine::GameObject::Create("Tumbleweeds")->AddComponent<TumbleweedGenerator>();
  // The spawn height follows the camera only within limits: cameras 20 units apart give 3 and 1,
  // and one at -3 gives 2.
  struct Case {
    float cameraY, height;
  } cases[] = {{10, 3}, {-10, 1}, {-3, 2}};
  for (const Case& c : cases) {
    camera->transform()->SetPosition({0, c.cameraY, -10});
    EXPECT_FLOAT_EQ(generator->GetSpawnPosition().y, c.height) << c.cameraY;
  }
  engine::Camera* view = CameraMovement::mainCamera.get();
  // The orthographic size is half the view's height, so times the aspect it is half the width;
  // weeds appear 10 units beyond that edge.
  EXPECT_FLOAT_EQ(generator->GetSpawnPosition().x, view->orthographicSize * view->aspect() + 10);
}

TEST_F(MapPropsTest, ASpaceBodyTurnsTheShortWayAtItsTurnSpeedAndBouncesOffItsBounds) {
  auto* body = engine::GameObject::Create("Asteroid")->AddComponent<ChaoticSpaceBody>();
  body->dir = {1, 0};
  body->targetAngle = std::numbers::pi_v<float>;
  // A long timer keeps the body from choosing a new heading, and zero spin and speed leave only
  // the turn to observe.
  body->timer = 100;
  body->spinSpeed = 0;
  body->speed = 0;
  // Thirty frames cover a quarter turn, about 3 degrees each, and the next 31 finish the half turn
  // with one to spare.
  StepFrames(30);
  EXPECT_GT(body->dir.y, 0.99f) << "an exact half-turn goes counter-clockwise, through north";
  StepFrames(31);
  EXPECT_NEAR(body->dir.x, -1, 1e-3f);
  // The body is 0.1 short of the bound at 30 and fast enough to pass it in one frame, so it must
  // be put back on the edge as well as turned round.
  body->transform()->SetPosition({29.9f, 0, 0});
  body->dir = {1, 0};
  body->targetAngle = 0;
  body->speed = 100;
  StepFrames(1);
  EXPECT_FLOAT_EQ(body->transform()->position().x, 30);
  EXPECT_LT(body->dir.x, 0) << "it bounced back off the right edge";
}

TEST_F(MapPropsTest, TheValveActsOnceInItsCooldownAndShowsTheStreamAfterTurning) {
  auto* valve = engine::GameObject::Create("Valve")->AddComponent<LavaValve>();
  auto* lava = engine::GameObject::Create("Lava Stream");
  auto* pool = engine::GameObject::Create("Pool")->AddComponent<WaterBehaviour>();
  pool->scaleSpeed = 1;
  pool->maxHeight = 3;
  valve->lavaObject = lava;
  valve->waterBehaviour = pool;
  valve->lavaFallDuration = 1;
  // Awake is called after the fields are wired, so that it finds the stream and hides it.
  valve->Awake();
  EXPECT_FALSE(lava->activeSelf());
  valve->Interact();
  // An accepted second press would shut the valve again.
  valve->Interact();
  EXPECT_TRUE(valve->isActivated) << "the second press fell in the cooldown";
  // The stream is still hidden at 2.3 s and showing at 2.7 s, so the turn ends between the two.
  StepSeconds(2.3);
  EXPECT_FALSE(lava->activeSelf());
  StepSeconds(0.4);
  EXPECT_TRUE(lava->activeSelf());
  StepSeconds(1.2);
  EXPECT_TRUE(pool->scaleCoroutine) << "the pool rises a while after the stream shows";
  StepSeconds(3);
  EXPECT_FLOAT_EQ(pool->transform()->localScale().y, 3) << "the rise stops at its height";
}

// Shut as soon as its cooldown allows, before the pool began to rise, the valve keeps the
// pool where it was; opened again, the pool rises as before.
TEST_F(MapPropsTest, AValveShutRightAfterItsCooldownLeavesThePoolWhereItWas) {
  auto* valve = engine::GameObject::Create("Valve")->AddComponent<LavaValve>();
  auto* lava = engine::GameObject::Create("Lava Stream");
  auto* pool = engine::GameObject::Create("Pool")->AddComponent<WaterBehaviour>();
  pool->scaleSpeed = 1;
  pool->maxHeight = 30;
  valve->lavaObject = lava;
  valve->waterBehaviour = pool;
  valve->Awake();
  float height = pool->transform()->localScale().y;
  valve->Interact();
  // The extra tenth of a second puts the next press just past the cooldown, so it counts and shuts
  // the valve.
  StepSeconds(LavaValve::kCooldown + 0.1);
  valve->Interact();
  EXPECT_FALSE(valve->isActivated);
  // The wait is long enough for a rise left over from the first press to show, and the height
  // limit of 30 leaves it room.
  StepSeconds(12);
  EXPECT_FLOAT_EQ(pool->transform()->localScale().y, height) << "the shut valve let no lava into the pool";
  EXPECT_FALSE(lava->activeSelf()) << "the stream drained away";
  valve->Interact();
  StepSeconds(LavaValve::kTurnSeconds + valve->lavaFallDuration + 1);
  EXPECT_TRUE(lava->activeSelf());
  EXPECT_GT(pool->transform()->localScale().y, height) << "opened again, the pool rises";
}

TEST_F(MapPropsTest, AMirroredDoorSnapsTheOtherWayAndFlippingNegatesTheLimit) {
  auto* doorObject = engine::GameObject::Create("Door");
  doorObject->AddComponent<engine::Rigidbody2D>();
  auto* hinge = doorObject->AddComponent<engine::HingeJoint2D>();
  auto* door = doorObject->AddComponent<JointDoor>();
  door->joint = hinge;
  // A negative x scale mirrors the door, so its snap opens to 90 where the timed swing below ends
  // at -90.
  doorObject->transform()->SetLocalScale({-1, 1, 1});
  door->Interact();
  // Equal lower and upper limits pin the hinge to a single angle.
  EXPECT_FLOAT_EQ(hinge->limits().min, 90);
  EXPECT_FLOAT_EQ(hinge->limits().max, 90);
  EXPECT_TRUE(door->isEnabled);
  door->Interact();
  EXPECT_FLOAT_EQ(hinge->limits().min, 0);
  door->SetAngle(30);
  door->FlipLimits();
  EXPECT_FLOAT_EQ(hinge->limits().min, -30);

  door->hasSpeed = true;
  door->speed = 90;
  door->Interact();
  // At 90 degrees a second even a full quarter turn takes one second, so the swing is over by now.
  StepSeconds(1.2);
  EXPECT_FLOAT_EQ(hinge->limits().min, -90) << "the swing ignores mirroring";
  EXPECT_FALSE(door->isRotating);
}

}  // namespace
}  // namespace game::testing
