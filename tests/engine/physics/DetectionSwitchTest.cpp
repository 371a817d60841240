#include <functional>

#include "PhysicsFixture.h"
#include "engine/object/Time.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using engine::testing::PhysicsTest;

namespace {

// A small shot in empty space that switches to continuous detection at 50 units a second
// and back half a second after it was last that fast.
struct DetectionSwitchTest : PhysicsTest {
  static constexpr float kSpeed = 50.0f;
  static constexpr float kReturnDelay = 0.5f;

  Rigidbody2D* Shot(Vec2 at = {0, 3}) {
    auto* rb = Box("shot", at, {0.1f, 0.1f})->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SwitchContinuousWhileFast(kSpeed, kReturnDelay);
    return rb;
  }
  static bool Continuous(const Rigidbody2D* rb) {
    return rb->collisionDetectionMode() == CollisionDetectionMode2D::Continuous;
  }
  void PausedFrame() {
    Time::SetTimeScale(0);
    engine.StepFrame(0.02);
    Time::SetTimeScale(1);
  }
};

// A body sped up by hand is seen by the frame it was sped up in, even one without a step
// (a paused game): the first step after it already sweeps, and the shot stops at a wall
// that a discrete step of 2 units jumps over.
TEST_F(DetectionSwitchTest, ABodySpedUpByHandIsSeenInAFrameWithoutAStep) {
  struct Case {
    const char* name;
    std::function<void(Rigidbody2D*)> speedUp;
    bool stopsAtTheWall;
  };
  const Vec2 fast{400, 0};
  for (const Case& c : {
           Case{"velocity", [&](Rigidbody2D* rb) { rb->SetVelocity(fast); }, true},
           Case{"impulse", [&](Rigidbody2D* rb) { rb->AddForce(fast * rb->mass(), ForceMode2D::Impulse); }, true},
           Case{"impulse at a point",
                [&](Rigidbody2D* rb) { rb->AddForceAtPosition(fast * rb->mass(), rb->worldCenterOfMass(), ForceMode2D::Impulse); },
                true},
           Case{"relative impulse", [&](Rigidbody2D* rb) { rb->AddRelativeForce(fast * rb->mass(), ForceMode2D::Impulse); },
                true},
           Case{"switch stopped first",
                [&](Rigidbody2D* rb) {
                  rb->StopSwitchingDetection();
                  rb->SetVelocity(fast);
                },
                false},
       }) {
    SCOPED_TRACE(c.name);
    GameObject* wall = Box("wall", {1.5f, 3}, {0.1f, 4}, false);
    Rigidbody2D* rb = Shot();
    Steps(2);
    c.speedUp(rb);
    PausedFrame();
    EXPECT_EQ(Continuous(rb), c.stopsAtTheWall);
    Steps(3);
    EXPECT_EQ(rb->position().x < 1.5f, c.stopsAtTheWall) << "at x " << rb->position().x;
    Object::DestroyImmediate(rb->gameObject());
    Object::DestroyImmediate(wall);
  }
}

// Sped up by the step alone (a fall), it is listed by the step's write-back: it switches in
// the first frame that ends at the speed, and not before.
TEST_F(DetectionSwitchTest, AFallingBodySwitchesInTheFirstFrameItIsFastEnough) {
  Rigidbody2D* rb = Shot({0, 50});
  rb->SetGravityScale(1);
  rb->SwitchContinuousWhileFast(5, kReturnDelay);
  int frames = 0;
  for (; frames < 100 && !Continuous(rb); ++frames) {
    Steps(1);
    EXPECT_EQ(Continuous(rb), rb->velocity().magnitude() >= 5) << "frame " << frames;
  }
  EXPECT_TRUE(Continuous(rb));
  EXPECT_GT(frames, 10) << "slow at first";
}

// Back to discrete by game time since it was last fast, asleep or not; a mode set by hand
// and a stopped switch are left as they are; a body destroyed while the frame's check has it
// listed or switched is dropped from the check, and the others go on switching.
TEST_F(DetectionSwitchTest, WhatTheSwitchTakesBackAndWhatItLeavesAlone) {
  Rigidbody2D* sleeper = Shot({0, 3});
  Rigidbody2D* stopped = Shot({2, 3});
  Rigidbody2D* byHand = Shot({4, 3});
  Rigidbody2D* destroyedSwitched = Shot({6, 3});
  Rigidbody2D* destroyedListed = Shot({8, 3});
  for (Rigidbody2D* rb : {sleeper, stopped, destroyedSwitched}) rb->SetVelocity({kSpeed, 0});
  byHand->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  Steps(1);
  for (Rigidbody2D* rb : {sleeper, stopped, destroyedSwitched}) ASSERT_TRUE(Continuous(rb));

  sleeper->Sleep();
  stopped->SetVelocity({});
  stopped->StopSwitchingDetection();
  Object::DestroyImmediate(destroyedSwitched->gameObject());
  destroyedListed->SetVelocity({kSpeed, 0});
  Object::DestroyImmediate(destroyedListed->gameObject());
  // Made where the destroyed ones were, it must not be taken for them.
  Rigidbody2D* plain = Box("plain", {10, 3}, {0.1f, 0.1f})->GetComponent<Rigidbody2D>();
  plain->SetGravityScale(0);
  plain->SetVelocity({kSpeed, 0});
  Steps(23);  // 0.46 s after the last fast frame
  EXPECT_TRUE(Continuous(sleeper)) << "not yet";
  Steps(3);
  EXPECT_TRUE(sleeper->IsSleeping());
  EXPECT_FALSE(Continuous(sleeper)) << "back to discrete while asleep";
  EXPECT_FALSE(PhysicsWorld::Get().world().GetContinuousPhysics());
  EXPECT_TRUE(Continuous(stopped)) << "a stopped switch leaves the mode as it was";
  EXPECT_TRUE(Continuous(byHand)) << "a mode set by hand is not the switch's to undo";
  EXPECT_FALSE(Continuous(plain)) << "a body that does not switch is left alone";

  stopped->SwitchContinuousWhileFast(kSpeed, kReturnDelay);
  Steps(1);
  EXPECT_FALSE(Continuous(stopped)) << "switched on again, it goes on from its last fast frame";
}

}  // namespace
