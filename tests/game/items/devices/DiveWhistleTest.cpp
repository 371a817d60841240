/*
 * Gives a weightless item set speeds and calls FixedUpdate directly to see when its whistle sounds
 * and when its bomb is armed to go off on impact. Both need enough speed, but dragging the item
 * holds back only the whistle.
 */
#include <gtest/gtest.h>

#include "game/core/PhysicalBehaviour.h"
#include "game/items/devices/DiveWhistleBehaviour.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/tools/DragTool.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

class DiveWhistleTest : public testing::SandboxFixture {
 protected:
  DiveWhistleBehaviour* Whistler(PhysicalBehaviour*& body) {
    body = SpawnProp({0, 20});
    // Without gravity the speed set by a test is the one FixedUpdate sees.
    body->rb->SetGravityScale(0);
    body->bombBehaviour = body->gameObject()->AddComponent<BombBehaviour>();
    auto* whistle = body->gameObject()->AddComponent<DiveWhistleBehaviour>();
    StepFrames(1);
    return whistle;
  }
  // draggedObject is static and would otherwise carry over into the next test.
  void TearDown() override { DragTool::draggedObject = nullptr; }
};

TEST_F(DiveWhistleTest, AFastDiveWhistlesAndArmsTheBomb) {
  PhysicalBehaviour* body = nullptr;
  DiveWhistleBehaviour* whistle = Whistler(body);
  // The limit lies between 6.9 and 7.5: the first speed triggers nothing, the second both effects.
  body->rb->SetVelocity({0, -6.9f});
  whistle->FixedUpdate();
  EXPECT_FALSE(whistle->isWhistling);
  EXPECT_FALSE(body->bombBehaviour->detonateByCollision);
  body->rb->SetVelocity({0, -7.5f});
  whistle->FixedUpdate();
  EXPECT_TRUE(whistle->isWhistling);
  EXPECT_TRUE(body->bombBehaviour->detonateByCollision);
  body->rb->SetVelocity({0, 0});
  StepSeconds(1.6);
  EXPECT_FALSE(whistle->isWhistling) << "ready to whistle again";
}

TEST_F(DiveWhistleTest, ADraggedItemStaysQuietButIsArmed) {
  PhysicalBehaviour* body = nullptr;
  DiveWhistleBehaviour* whistle = Whistler(body);
  DragTool::draggedObject = body->gameObject();
  // Sideways motion at 8 is enough for arming; the item need not be falling.
  body->rb->SetVelocity({8, 0});
  whistle->FixedUpdate();
  EXPECT_FALSE(whistle->isWhistling);
  EXPECT_TRUE(body->bombBehaviour->detonateByCollision);
}

}  // namespace
}  // namespace game
