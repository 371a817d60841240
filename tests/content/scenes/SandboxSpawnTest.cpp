/*
 * Spawns every item of the catalogue through the sandbox scene's own spawner and checks each
 * result for place, flip, id and bookkeeping. The fixture fixes the screen size and clears
 * injected input before and after a test, since both are static state that would outlive it. For
 * each item the pointer is moved first, then the item is selected and spawned.
 */
#include <gtest/gtest.h>

#include "content/catalogue/Catalogue.h"
#include "content/scenes/SandboxScene.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenInfo.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"
#include "game/core/ActionManager.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "game/shell/AdvertisementManager.h"

namespace content {
namespace {

class SandboxSpawnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Input::Reset();
    engine::ScreenInfo::SetSizeOverride(1280, 720);
    RegisterSandboxScene();
    ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
    engine.StepFrame();
  }
  void TearDown() override {
    engine::Input::Reset();
    engine::ScreenInfo::ClearSizeOverride();
  }
  void PointAt(engine::Vec2 world) {
    engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    engine::Input::InjectMouseMove({screen.x, screen.y});
    engine.StepFrame();
  }
  engine::TestEngine engine;
};

TEST_F(SandboxSpawnTest, EveryCatalogueItemSpawnsAtThePointerThroughTheScenesSpawner) {
  auto* spawner = game::SpawnManager::Instance;
  auto* ads = game::AdvertisementManager::Instance;
  ASSERT_NE(spawner, nullptr);
  ASSERT_NE(ads, nullptr);
  ASSERT_TRUE(spawner->isAdReady);
  auto& created = game::ActionManager::Instance()->createdObjects;
  auto& undo = game::ActionManager::Instance()->allObjects;
  std::vector<engine::Ref<engine::GameObject>> bodies;

  int i = 0;
  for (const game::ItemData::Ptr& item : game::ItemCatalogue::Items()) {
    SCOPED_TRACE(item->itemName);
    spawner->isFlipped = !spawner->isFlipped;
    // Rows of ten over the floor, so every spawn lands on something.
    float x = -12.0f + (i % 10) * 2.5f;
    // The whole-number division gives the row: item 23 goes to x = -12 + 3 * 2.5 = -4.5 and y = 4
    // + 2 * 2.5 = 9.
    PointAt({x, 4.0f + (i / 10) * 2.5f});
    size_t before = created.size();
    int counted = ads->spawnedObjects;
    spawner->Select(item);
    spawner->Spawn();
    EXPECT_EQ(ads->spawnedObjects, counted + 1);
    engine::GameObject* made = nullptr;
    // The spawn does not add living bodies to the created list, so they are found as the last undo
    // entry after one frame and kept in a list of their own for the survival check.
    if (item->itemCategory == game::ItemCategory::Entity) {
      // A living body enters the undo order itself when it starts.
      ASSERT_EQ(created.size(), before);
      size_t undoBefore = undo.size();
      engine.StepFrames(1);
      ASSERT_EQ(undo.size(), undoBefore + 1);
      made = undo.back().get();
      bodies.push_back(made);
    } else {
      ASSERT_EQ(created.size(), before + 1);
      made = created.back().get();
    }
    EXPECT_NEAR(made->transform()->position().x, x, 1e-3);
    // A flipped item has a negative x scale; the flag changes with each item, so both directions
    // are covered.
    EXPECT_EQ(made->transform()->localScale().x < 0, spawner->isFlipped);
    EXPECT_EQ(made->GetComponent<game::PhysicalBehaviour>()->itemID, item->itemId);
    ++i;
  }
  engine.StepSeconds(2);
  for (auto& entry : created) EXPECT_TRUE(entry) << "spawned items survive falling onto the floor";
  for (auto& body : bodies) EXPECT_TRUE(body) << "so do living bodies";
}

}  // namespace
}  // namespace content
