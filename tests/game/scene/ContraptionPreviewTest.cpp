/*
 * Checks how a preview of a saved contraption is laid out over several frames and reported through
 * a callback. SetUp registers two templates, lists them in the item catalogue and hands the
 * spawner a picture template. A test then fills a ContraptionData by hand, passes it to Lay and
 * steps the engine until the callback has stored its results in the fixture. The catalogue is
 * static state, so TearDown clears it for the next test.
 */
#include "game/scene/ContraptionPreviewSpawner.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/object/Templates.h"
#include "engine/testing/TestEngine.h"
#include "game/core/ModularObject.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/scene/ItemCatalogue.h"
#include "tests/game/scene/ContraptionSaveFixture.h"

using namespace engine;

namespace game {
namespace {

constexpr int32_t kCrateId = 41;
constexpr int32_t kPairId = 42;

// A main object with two parts that carry pictures.
void BuildPair(GameObject& root) {
  // The main object has a picture too, so one pair yields three renderers.
  testing::AddSizedSprite(&root, {1, 1});
  auto* main = root.AddComponent<PhysicalBehaviour>();
  auto* modular = root.AddComponent<ModularObject>();
  for (int i = 0; i < 2; ++i) {
    auto* go = GameObject::Create("Part", root.transform());
    testing::AddSizedSprite(go, {1, 1});
    auto* part = go->AddComponent<PhysicalBehaviour>();
    part->mainObject = main;
    modular->parts.emplace_back(part);
  }
}

class ContraptionPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Templates::Register("Preview.Crate", [](GameObject& root) { testing::AddSizedSprite(&root, {1, 1}); });
    Templates::Register("Preview.Pair", BuildPair);
    GameObject* picture = Templates::CreateRoot("Preview Picture");
    picture->AddComponent<SpriteRenderer>();
    // The first element names std::pair so that the element type of the list can be deduced; the
    // second one converts to it.
    for (auto [id, prefab] : {std::pair{kCrateId, "Preview.Crate"}, {kPairId, "Preview.Pair"}}) {
      auto item = std::make_shared<ItemData>();
      item->itemId = id;
      item->prefab = prefab;
      ItemCatalogue::Add(item);
    }
    spawner = GameObject::Create("Spawner")->AddComponent<ContraptionPreviewSpawner>();
    spawner->spritePrefab = picture;
  }
  void TearDown() override { ItemCatalogue::Clear(); }

  static ObjectData At(float x) {
    ObjectData data;
    data.position = {x, 0, 0};
    data.scale = {1, 1, 1};
    return data;
  }

  // Lays the preview around the fixed centre {3, 4}, from which the expected positions are worked
  // out. The callback writes into the fixture, and the call counter tells a callback that
  // delivered nothing from one that never came.
  void Lay(const ContraptionData& data, bool flipped = false) {
    spawner->SpawnContraptionPreviewAsync(
        data, {3, 4},
        [this](Transform* r, std::vector<SpriteRenderer*> made) {
          ++calls;
          root = r;
          renderers = std::move(made);
        },
        flipped);
  }

  TestEngine engine;
  ContraptionPreviewSpawner* spawner = nullptr;
  int calls = 0;
  Transform* root = nullptr;
  std::vector<SpriteRenderer*> renderers;
};

TEST_F(ContraptionPreviewTest, PicturesComeInBatchesOfThirtyTwoAFrame) {
  ContraptionData data;
  data.name = "Wall";
  for (int i = 0; i < 100; ++i) {
    data.objectsIDs.push_back(kCrateId);
    data.objects.push_back(At(static_cast<float>(i)));
  }
  Lay(data, true);
  GameObject* made = GameObject::Find("Preview_Wall");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->transform()->childCount(), 32) << "the first batch in the frame of the call";
  int frames = 0;
  // The limit of 10 frames keeps the test from hanging if the callback never comes.
  while (calls == 0 && frames < 10) {
    engine.StepFrame();
    ++frames;
  }
  EXPECT_EQ(frames, 3) << "then 32, 32 and the last 4";
  ASSERT_EQ(renderers.size(), 100u);
  EXPECT_EQ(root->gameObject()->name, "Preview_Wall");
  EXPECT_FLOAT_EQ(root->localScale().x, -1);
  // Crate 2 was saved at x 2, so flipping puts it at 3 - 2 = 1; unflipped it would stand at 5.
  EXPECT_NEAR(renderers[2]->transform()->position().x, 3 - 2, 1e-4) << "mirrored about the centre";
  EXPECT_EQ(spawner->_templateCache.size(), 1u) << "one picture set per item";
}

TEST_F(ContraptionPreviewTest, SortingOrdersFollowTheSavedSequenceThroughGaps) {
  ContraptionData data;
  data.objectsIDs = {999, kPairId, kCrateId};
  data.objects = {At(0), At(1), At(2)};
  // Runs parallel to the ids, so the parts of the pair have to sit at index 1.
  data.modularObjects.resize(3);
  data.modularObjects[1].objects = {At(1), At(1.5f), At(9)};  // one more than the item has
  // Sequence: unknown 0, pair 1, its parts 2 and 3, crate 4.
  data.sortingLayers = {{1, 10}, {2, 20}, {3, 30}, {4, 40}};
  Lay(data);
  engine.StepFrame();
  ASSERT_EQ(calls, 1);
  ASSERT_EQ(renderers.size(), 4u) << "no picture for the unknown id nor the extra part";
  std::vector<int> orders;
  for (SpriteRenderer* r : renderers) orders.push_back(r->sortingOrder);
  // The crate gets 40 only if the unknown id uses up number 0 and the surplus part at x 9 uses up
  // none; otherwise the later numbers would shift.
  EXPECT_EQ(orders, (std::vector<int>{10, 20, 30, 40}));
}

TEST_F(ContraptionPreviewTest, WithoutAPictureTemplateTheCallerStillHearsBack) {
  spawner->spritePrefab = nullptr;
  LogCapture log;
  ContraptionData data;
  data.objectsIDs = {kCrateId};
  data.objects = {At(0)};
  Lay(data);
  engine.StepFrame();
  EXPECT_EQ(calls, 1);
  // The fixture's root starts out null as well, so it is the call count that proves the callback
  // ran.
  EXPECT_EQ(root, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "spritePrefab is not assigned"));
}

}  // namespace
}  // namespace game
