/*
 * Saves a standing human from a one-leg selection, spawns the saved record beside it and compares
 * both bodies part by part. Control runs from the live body through SaveContraption into a
 * ContraptionData record, then through SelectContraption and SpawnContraption into a second body.
 * The record must be selected before it is spawned, and both humans stay in the scene, so the copy
 * is checked to be another object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HumanPlayFixture.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/core/ContraptionData.h"
#include "game/core/ModularObject.h"
#include "game/scene/ContraptionManager.h"
#include "game/tools/SelectingManager.h"

namespace content::testing {
namespace {

using HumanIsOneItemTest = HumanPlayFixture;

// A saved selection of one leg writes the whole body as one item headed by its torso, and
// the record rebuilds a whole second human whose parts know it as their main object.
TEST_F(HumanIsOneItemTest, ASavedLegWritesTheWholeBodyAndTheRecordRebuildsItWhole) {
  LoadSandboxWithHuman();
  auto* torso = body->GetComponent<game::PhysicalBehaviour>();
  ASSERT_TRUE(torso->modularObject);
  for (auto& part : body->bodyPartsBeh) {
    auto* physical = part->GetComponent<game::PhysicalBehaviour>();
    // The torso is left out because it is the main object the other parts point to.
    if (physical != torso) EXPECT_EQ(physical->mainObject.get(), torso) << part->gameObject()->name;
  }

  game::SelectingManager::selectedObjects = {Part(body, "LowerLegBack")->GetComponent<game::PhysicalBehaviour>()};
  game::ContraptionData record;
  engine::Vec3 centre;
  ASSERT_TRUE(game::ContraptionManager::Instance->SaveContraption("Human", record, centre, true, false).ok());
  EXPECT_EQ(record.objectsIDs, std::vector<int32_t>{kHumanId}) << "one item";
  ASSERT_EQ(record.modularObjects.size(), 1u);
  EXPECT_EQ(record.modularObjects[0].objects.size(), body->bodyPartsBeh.size()) << "with every part";
  EXPECT_EQ(record.modularObjects[0].livingParts.size(), body->bodyPartsBeh.size());
  // The parts form a tree, so a body of n parts has n - 1 hinges.
  EXPECT_EQ(record.modularObjects[0].jointLimits.size(), body->bodyPartsBeh.size() - 1) << "and every hinge";
  EXPECT_EQ(record.creatures.size(), 1u);

  game::SpawnManager::Instance->SelectContraption(record);
  std::vector<game::PhysicalBehaviour*> spawned;
  game::SpawnManager::Instance->SpawnContraption(spawned, engine::Vec2{0, 2});
  ASSERT_FALSE(spawned.empty());
  auto* copy = spawned.front()->GetComponent<game::HumanoidBehaviour>();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, body);
  // A second of physics gives badly rebuilt hinges time to drift apart before they are measured.
  engine.StepSeconds(1);
  for (auto& part : copy->bodyPartsBeh) {
    ASSERT_TRUE(part);
    auto* physical = part->GetComponent<game::PhysicalBehaviour>();
    if (physical != spawned.front()) EXPECT_EQ(physical->mainObject.get(), spawned.front()) << part->gameObject()->name;
    auto* hinge = part->GetComponent<engine::HingeJoint2D>();
    if (!hinge) continue;
    // Each anchor is local to its own body, so both are taken to world space, where the two points
    // of an intact hinge nearly coincide.
    engine::Vec3 a = part->transform()->TransformPoint({hinge->anchor().x, hinge->anchor().y, 0});
    engine::Vec3 b =
        hinge->connectedBody()->transform()->TransformPoint({hinge->connectedAnchor().x, hinge->connectedAnchor().y, 0});
    EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 0.1f) << part->gameObject()->name << " holds on";
  }
}

}  // namespace
}  // namespace content::testing
