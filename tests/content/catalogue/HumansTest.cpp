/*
 * Spawns the human and checks standing, animation and removal of its body. The behaviour on the
 * spawned root lists the body parts, and the tests reach a part by name through that list.
 * Positions and forces are recorded before the simulation or an animation changes them, then
 * compared afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CatalogueFixture.h"
#include "content/catalogue/Humans.h"
#include "engine/object/Object.h"
#include "game/core/ActionManager.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"

using namespace engine;
using namespace game;

namespace content::testing {
namespace {

class HumansTest : public CatalogueFixture {
 protected:
  HumanoidBehaviour* SpawnHuman(Vec3 at = {0, 1.6f, 0}) {
    GameObject* root = Spawn(kHumanId, at, ItemCategory::Entity);
    // A failed spawn gives null, which is passed on for the caller to check.
    return root ? root->GetComponent<HumanoidBehaviour>() : nullptr;
  }
  // Returns null when no part has the name; empty entries in the list are skipped.
  static LivingPart* Part(HumanoidBehaviour* body, const std::string& name) {
    for (auto& part : body->bodyPartsBeh)
      if (part && part->gameObject()->name == name) return part.get();
    return nullptr;
  }
};

TEST_F(HumansTest, AHumanStandsOnTheFloorWithEveryPartOnItsOwn) {
  HumanoidBehaviour* body = SpawnHuman();
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->bodyPartsBeh.size(), 10u);
  // Measured before any time is stepped, so this is the height as built. After four seconds the
  // body may differ from it by a tenth at most.
  float standing = body->transform()->position().y - body->LowestFootY();
  StepSeconds(4);
  EXPECT_NEAR(body->transform()->position().y - body->LowestFootY(), standing, 0.1f * standing) << "no squat";
  EXPECT_TRUE(body->isGrounded);
  EXPECT_FALSE(body->isFalling);
  for (auto& part : body->bodyPartsBeh) EXPECT_EQ(part->transform()->parent(), nullptr) << part->gameObject()->name;
  float head = Part(body, "Head")->transform()->position().y;
  float torso = body->transform()->position().y;
  float foot = body->LowestFootY();
  EXPECT_GT(head, torso);
  EXPECT_GT(torso, foot);
  // Euler angles may be reported as 350 instead of -10. The remainder folds them into -180 to 180,
  // so a slight lean to either side stays near 0.
  EXPECT_NEAR(std::remainder(Part(body, "Head")->transform()->eulerAngles().z, 360.0f), 0, 10) << "balanced upright";
  EXPECT_FALSE(body->mainLivingBehaviour->isDead);
  auto& undo = ActionManager::Instance()->allObjects;
  EXPECT_NE(std::find(undo.begin(), undo.end(), Ref<GameObject>(body->gameObject())), undo.end());
}

TEST_F(HumansTest, PosesDriveThePartsAndGiveTheirSettingsBack) {
  HumanoidBehaviour* body = SpawnHuman();
  StepSeconds(2);
  LivingPart* leg = Part(body, "UpperLegFront");
  float force = leg->force;
  body->SetAnimation(body->walkAnimationID);
  // The flag is expected right after the call, whereas the state's name is read only after time
  // has been stepped.
  EXPECT_TRUE(leg->isAnimating);
  StepSeconds(0.1);
  EXPECT_EQ(body->GetAnimationStateInfo().name, "Walk");
  body->StopAnimation();
  EXPECT_FALSE(leg->isAnimating);
  EXPECT_FLOAT_EQ(leg->force, force);
  StepFrames(2);
  EXPECT_EQ(body->GetAnimationStateInfo().name, "Idle");
}

TEST_F(HumansTest, DestroyingAHandRemovesTheWholeBody) {
  HumanoidBehaviour* body = SpawnHuman();
  StepFrames(2);
  std::vector<Ref<GameObject>> parts;
  // The Refs are collected before the destruction because the body's own list cannot be relied on
  // once the body is gone.
  for (auto& part : body->bodyPartsBeh) parts.emplace_back(part->gameObject());
  Object::Destroy(Part(body, "LowerArmFront")->gameObject());
  StepFrames(2);
  for (auto& part : parts) EXPECT_FALSE(part) << "every part goes";
}

}  // namespace
}  // namespace content::testing
