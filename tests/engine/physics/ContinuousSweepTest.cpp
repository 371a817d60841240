#include "PhysicsFixture.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using engine::testing::PhysicsTest;

namespace {

using ContinuousSweepTest = PhysicsTest;

// The world sweeps moving bodies against static ones only while a body in continuous
// detection is awake: a pile of discrete bodies pays for no sweep, and a fast continuous
// body fired at a thin wall still stops at it, whatever else is in the world. A body
// switched back to discrete crosses the wall, so the wall is thin enough to be missed.
TEST_F(ContinuousSweepTest, OnlyAnAwakeContinuousBodyTurnsTheSweepOn) {
  Floor();
  Box("wall", {5, 3}, {0.1f, 4}, false);
  GameObject* resting = Box("resting", {-5, 0.5f}, {1, 1});
  Steps(5);
  EXPECT_FALSE(PhysicsWorld::Get().world().GetContinuousPhysics()) << "only discrete bodies move";

  struct Case {
    const char* name;
    CollisionDetectionMode2D mode;
    bool stopsAtTheWall;
  };
  for (const Case& c : {Case{"continuous", CollisionDetectionMode2D::Continuous, true},
                        Case{"discrete", CollisionDetectionMode2D::Discrete, false}}) {
    SCOPED_TRACE(c.name);
    GameObject* shot = Box(std::string("shot ") + c.name, {0, 3}, {0.1f, 0.1f});
    auto* rb = shot->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetCollisionDetectionMode(c.mode);
    rb->SetVelocity({400, 0});
    Steps(1);
    EXPECT_EQ(PhysicsWorld::Get().world().GetContinuousPhysics(), c.stopsAtTheWall);
    Steps(5);
    EXPECT_EQ(shot->transform()->position().x < 5, c.stopsAtTheWall) << "at x " << shot->transform()->position().x;
    Object::DestroyImmediate(shot);
  }
  EXPECT_NEAR(resting->transform()->position().y, 0.5f, 0.02f) << "the pile stays as it lay";
}

}  // namespace
