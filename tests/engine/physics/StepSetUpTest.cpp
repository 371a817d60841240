#include <functional>
#include <string>

#include "PhysicsFixture.h"
#include "engine/object/Templates.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using engine::testing::PhysicsTest;

namespace {
using StepSetUpTest = PhysicsTest;

bool SweepOn() { return PhysicsWorld::Get().world().GetContinuousPhysics(); }

// A clean engine for each case of a table.
struct FreshWorld {
  TestEngine engine;
  FreshWorld() { Physics2D::ResetSettings(); }
  ~FreshWorld() { Physics2D::ResetSettings(); }
  void Steps(int n) { engine.StepFrames(n, 0.02); }
};
}  // namespace

// The step's set-up starts only the moves it was told of. A move asked of a static body
// cannot start, and waits for the body to become one that moves; a move asked of a body
// inside a step's callbacks starts on the next step.
TEST_F(StepSetUpTest, AMoveWaitsUntilItsBodyCanMoveAndIsNotLost) {
  GameObject* go = Box("block", {0, 0}, {1, 1});
  auto* rb = go->GetComponent<Rigidbody2D>();
  rb->SetBodyType(RigidbodyType2D::Static);
  rb->MovePosition({2, 0});
  Steps(3);
  EXPECT_EQ(rb->position(), Vec2(0, 0)) << "a static body stays put";
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  Steps(1);
  EXPECT_NEAR(rb->position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(go->transform()->position().x, 2.0f, 1e-4f) << "written back";
  Steps(2);
  EXPECT_NEAR(rb->position().x, 2.0f, 1e-4f) << "the move was used up";

  // A move asked anew each step follows its target each step.
  for (int i = 1; i <= 5; ++i) {
    rb->MovePosition({2.0f + 0.5f * static_cast<float>(i), 0});
    Steps(1);
    EXPECT_NEAR(go->transform()->position().x, 2.0f + 0.5f * static_cast<float>(i), 1e-4f) << "step " << i;
  }
}

// The world turns its sweep on while a body in continuous detection is awake, through
// every way a body comes into or leaves continuous detection.
TEST(StepSetUp, TheSweepFollowsTheContinuousBodiesHoweverTheyCame) {
  struct Case {
    std::string name;
    // Makes the change; returns what the sweep should be in the next step.
    std::function<bool(GameObject* body)> change;
  };
  const Case cases[] = {
      {"set continuous while inactive, then activated",
       [](GameObject* go) {
         go->SetActive(false);
         go->GetComponent<Rigidbody2D>()->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
         go->SetActive(true);
         return true;
       }},
      {"a continuous body deactivated",
       [](GameObject* go) {
         go->GetComponent<Rigidbody2D>()->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
         go->SetActive(false);
         return false;
       }},
      {"a copy of a continuous body, the original destroyed",
       [](GameObject* go) {
         go->GetComponent<Rigidbody2D>()->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
         Instantiate(go, Vec3{3, 5, 0}, Quaternion::identity());
         Object::DestroyImmediate(go);
         return true;
       }},
      {"a continuous body destroyed",
       [](GameObject* go) {
         go->GetComponent<Rigidbody2D>()->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
         Object::DestroyImmediate(go->GetComponent<Rigidbody2D>());
         return false;
       }},
      {"switched back to discrete",
       [](GameObject* go) {
         auto* rb = go->GetComponent<Rigidbody2D>();
         rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
         rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Discrete);
         return false;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld world;
    GameObject* go = PhysicsTest::Box("falling", {0, 5}, {1, 1});
    world.Steps(1);
    ASSERT_FALSE(SweepOn());
    bool expected = c.change(go);
    world.Steps(1);
    EXPECT_EQ(SweepOn(), expected);
  }
}
