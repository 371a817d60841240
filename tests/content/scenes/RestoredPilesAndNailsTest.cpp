/*
 * Saves the physical objects of a sandbox into a record, spawns that record again and checks what
 * returns and how it joins the physics. SaveAll fills the record through the shared selection, and
 * Rebuild hands it to the spawn manager and returns the new bodies. Objects restored on top of one
 * another wait in the StaggeredJoin and enter in batches, while objects spread apart are simulated
 * at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HumanPlayFixture.h"
#include "content/catalogue/Grenades.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "game/core/ContraptionData.h"
#include "game/core/Interactable.h"
#include "game/core/TimeManager.h"
#include "game/scene/ContraptionManager.h"
#include "game/scene/StaggeredJoin.h"
#include "game/shell/AdvertisementManager.h"
#include "game/tools/SelectingManager.h"

namespace content::testing {
namespace {

using engine::Vec2;

// The real sandbox: what is saved as the autosave saves a scene (every physical object)
// and rebuilt from the record elsewhere.
class RestoredPilesAndNailsTest : public HumanPlayFixture {
 protected:
  void SetUp() override {
    HumanPlayFixture::SetUp();
    LoadSandbox();
    // About a billion, far more than these tests ever spawn.
    game::AdvertisementManager::Instance->spawnedTarget = 1 << 30;
    // Without the starter props every saved item is one of the test's.
    for (auto* p : engine::FindObjectsOfType<game::PhysicalBehaviour>())
      if (p->itemID != 0) engine::Object::DestroyImmediate(p->gameObject());
  }
  game::ContraptionData SaveAll() {
    // The selection is static and shared, so leftovers from earlier use would otherwise end up in
    // the record. Bodies with item id 0 are left out, as in SetUp.
    game::SelectingManager::selectedObjects.clear();
    for (auto* p : engine::FindObjectsOfType<game::PhysicalBehaviour>())
      if (p->itemID != 0) game::SelectingManager::selectedObjects.emplace_back(p);
    game::ContraptionData record;
    engine::Vec3 centre;
    EXPECT_TRUE(game::ContraptionManager::Instance->SaveContraption("All", record, centre, false, true).ok());
    return record;
  }
  // The record has to be selected before it is spawned. The originals stay in the scene, so
  // callers count in the returned list, not in the world.
  std::vector<game::PhysicalBehaviour*> Rebuild(const game::ContraptionData& record, Vec2 at) {
    game::SpawnManager::Instance->SelectContraption(record);
    std::vector<game::PhysicalBehaviour*> spawned;
    game::SpawnManager::Instance->SpawnContraption(spawned, at);
    return spawned;
  }
  static int Count(const std::vector<game::PhysicalBehaviour*>& bodies, int32_t itemId) {
    int n = 0;
    // Null entries are passed over, and each match adds one.
    for (auto* p : bodies) n += p && p->itemID == itemId;
    return n;
  }
  static game::StaggeredJoin* Joiner() { return game::SpawnManager::Instance->GetComponent<game::StaggeredJoin>(); }
};

TEST_F(RestoredPilesAndNailsTest, SprayedNailsAreSavedAndComeBack) {
  game::PhysicalBehaviour* grenade = SpawnAt(kNailGrenadeId, {2, 1});
  ASSERT_NE(grenade, nullptr);
  grenade->GetComponent<game::Interactable>()->Interact();
  engine.StepSeconds(3.5);
  std::vector<game::PhysicalBehaviour*> sprayed = engine::FindObjectsOfType<game::PhysicalBehaviour>();
  ASSERT_EQ(Count(sprayed, kNailId), 17) << "nailsCount 16, plus one";
  game::ContraptionData record = SaveAll();
  EXPECT_EQ(Count(Rebuild(record, {-6, 4}), kNailId), 17);
}

// Writes restored_pile_waiting.png beside the test program: the pile as saved, paused, with
// the sandbox's progress line above the autosave sign.
TEST_F(RestoredPilesAndNailsTest, APileSavedAtOnePointJoinsTheWorldInBatchesWithItsProgressShown) {
  constexpr int kCrates = 120;
  // Spawn takes no position, so the pointer is set to the pile's place and given a frame before
  // time stops.
  engine::Input::InjectMouseMove(ToScreen({0, 6}));
  engine.StepFrame();
  game::TimeManager::Instance->ChangeTime();  // paused: every crate stays where it was spawned
  game::SpawnManager::Instance->Select(game::ItemCatalogue::Find(kWoodenCrateId));
  for (int i = 0; i < kCrates; ++i) game::SpawnManager::Instance->Spawn();
  game::ContraptionData record = SaveAll();
  // Removed at once, so that the rebuilt pile does not share its place with the original crates.
  for (auto* p : engine::FindObjectsOfType<game::PhysicalBehaviour>())
    if (p->itemID == kWoodenCrateId) engine::Object::DestroyImmediate(p->gameObject());

  std::vector<game::PhysicalBehaviour*> pile = Rebuild(record, {0, 6});
  ASSERT_EQ(Count(pile, kWoodenCrateId), kCrates);
  game::StaggeredJoin* joiner = Joiner();
  ASSERT_NE(joiner, nullptr);
  size_t waiting = joiner->pending();
  EXPECT_EQ(waiting, kCrates - game::StaggeredJoin::kCrowdLimit);
  for (auto* crate : pile)
    EXPECT_NEAR(crate->transform()->position().x, pile[0]->transform()->position().x, 1e-4f) << "still as saved";
  engine::Text* progress = joiner->progressText.get();
  ASSERT_NE(progress, nullptr) << "the sandbox shows its progress";
  EXPECT_TRUE(progress->gameObject()->activeInHierarchy());
  // The first number is the crates already in the world: with 12 let in at once, 120 - 12 leaves
  // 108 waiting.
  EXPECT_EQ(progress->text, "Restoring objects: 12/120");
  engine.StepFrame();
  auto shot = engine::Graphics::Screenshot("restored_pile_waiting.png");
  EXPECT_TRUE(shot.ok()) << shot.error();
  engine.StepSeconds(1);
  EXPECT_EQ(joiner->pending(), waiting) << "a paused game keeps the pile as saved";

  // The same call that paused the game now resumes it.
  game::TimeManager::Instance->ChangeTime();
  engine.StepFrames(3);
  EXPECT_LT(joiner->pending(), waiting);
  EXPECT_GT(joiner->pending(), 0u) << "a few per step, not all at once";
  // Bounded at 600 frames, so a pile that never empties fails the next check and does not hang the
  // test.
  for (int frame = 0; frame < 600 && joiner->pending() > 0; ++frame) engine.StepFrame();
  EXPECT_EQ(joiner->pending(), 0u);
  EXPECT_FALSE(progress->gameObject()->activeInHierarchy());
  for (auto* crate : pile) EXPECT_TRUE(crate->rb->simulated());
}

// Thirty crates are more than the 12 let in at once from the pile, yet none waits, so crowding
// decides and not the number. They stand 1.2 apart, from -9 to 25.8.
TEST_F(RestoredPilesAndNailsTest, ObjectsApartJoinAtOnce) {
  for (int i = 0; i < 30; ++i) SpawnAt(kWoodenCrateId, {-9.0f + i * 1.2f, 4});
  game::ContraptionData record = SaveAll();
  std::vector<game::PhysicalBehaviour*> rebuilt = Rebuild(record, {0, 8});
  ASSERT_EQ(Count(rebuilt, kWoodenCrateId), 30);
  EXPECT_EQ(Joiner()->pending(), 0u);
  for (auto* crate : rebuilt) EXPECT_TRUE(crate->rb->simulated());
}

}  // namespace
}  // namespace content::testing
