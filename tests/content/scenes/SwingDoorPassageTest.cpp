#include <gtest/gtest.h>

#include "HumanPlayFixture.h"
#include "content/catalogue/Catalogue.h"
#include "content/catalogue/Doors.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/Interactable.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/HumanoidBehaviour.h"

namespace content {
namespace {

// The sandbox's swing door, with a brick and a human sent at it from the left.
class SwingDoorPassageTest : public testing::HumanPlayFixture {
 protected:
  // Keeps `bodies` moving right at walking pace for `seconds`, then lets them settle.
  void SendRight(const std::vector<engine::Rigidbody2D*>& bodies, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      for (engine::Rigidbody2D* body : bodies) body->SetVelocity({5, body->velocity().y});
      engine.StepFrame();
    }
    engine.StepSeconds(1);
  }
};

// Through the open door a brick and a human pass and the door stays where it stands;
// the shut door stops them, and is shoved along instead.
TEST_F(SwingDoorPassageTest, WhatComesToTheOpenDoorPassesThroughIt) {
  constexpr float kDoorX = 4;
  for (bool open : {true, false}) {
    SCOPED_TRACE(open ? "open" : "shut");
    LoadSandbox();
    game::PhysicalBehaviour* door = SpawnAt(kSwingDoorId, {kDoorX, 1.3f});
    ASSERT_NE(door, nullptr);
    engine.StepSeconds(1);
    if (open) door->GetComponent<game::Interactable>()->Interact();
    engine.StepSeconds(2);

    game::PhysicalBehaviour* brick = SpawnAt(kBrickId, {1, 0.5f});
    ASSERT_NE(brick, nullptr);
    engine.StepSeconds(0.5);
    SendRight({brick->rb.get()}, 1.5);
    EXPECT_EQ(brick->transform()->position().x > door->transform()->position().x + 1, open) << "the brick is past";

    body = SpawnHuman({0, 1.6f});
    ASSERT_NE(body, nullptr);
    engine.StepSeconds(1);
    std::vector<engine::Rigidbody2D*> parts;
    for (auto& part : body->bodyPartsBeh) parts.push_back(part->GetComponent<engine::Rigidbody2D>());
    SendRight(parts, 1.5);
    EXPECT_EQ(body->bodyPartsBeh[0]->transform()->position().x > door->transform()->position().x + 1, open)
        << "the human is past";
    if (open) {
      EXPECT_NEAR(door->transform()->position().x, kDoorX, 0.2f) << "the open door stays put";
    } else {
      EXPECT_GT(door->transform()->position().x, kDoorX + 2) << "the shut door is shoved along";
    }
  }
}

// The passage over the doorway lies over the frame too: a double tap on a jamb still
// opens the door's menu.
TEST_F(SwingDoorPassageTest, ADoubleTapOnTheFrameOpensTheDoorsMenu) {
  LoadSandbox();
  engine::Ref<game::PhysicalBehaviour> door = SpawnAt(kSwingDoorId, {4, 1.3f});
  ASSERT_TRUE(door);
  engine.StepSeconds(1);
  engine::Bounds jamb = door->GetComponent<engine::BoxCollider2D>()->bounds();
  ChooseFromMenu({jamb.center.x, jamb.center.y}, "Delete");
  engine.StepFrames(2);
  EXPECT_FALSE(door) << "the door is gone";
}

}  // namespace
}  // namespace content
