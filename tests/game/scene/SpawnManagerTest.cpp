/*
 * Checks how a selected item or mod becomes an object in the scene: where it lands, how mirroring
 * changes it, what a mod record replaces on its template and which spawns are refused. The fixture
 * registers two templates, a single body and a two-part one, then lets the sandbox fixture build
 * the scene with an optional ad manager and the spawner. A typical test moves the pointer, selects
 * something, calls Spawn and reads the newest entry in the action manager. The ad manager's
 * counter shows whether the spawn was counted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenInfo.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/LumbagableObject.h"
#include "game/core/ModularObject.h"
#include "game/living/ClothBehaviour.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "game/shell/AdvertisementManager.h"
#include "tests/game/support/SandboxFixture.h"

using namespace engine;

namespace game {
namespace {

// A solid square picture, so outlines traced from it are the square.
std::shared_ptr<Sprite> SolidSprite(int side, Color color) {
  auto texture = *Texture2D::Create(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) texture->SetPixel(x, y, color);
  // The pixels are set first and applied once, before the sprite is made from the texture.
  texture->Apply();
  return Sprite::Create(texture, {0, 0, float(side), float(side)}, {0.5f, 0.5f}, float(side));
}

// Tests tell pictures apart by width: template bodies carry one 8 pixels wide, while mod pictures
// made here are 4 wide.
std::vector<uint8_t> PngBytes(int side) {
  auto texture = *Texture2D::Create(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) texture->SetPixel(x, y, Color{0, 1, 0, 1});
  return *texture->EncodeToPNG();
}

// PhysicalBehaviour goes on last, when the rigidbody, box and renderer are already there. The same
// object is returned so calls can be chained.
GameObject* AddBody(GameObject* go) {
  go->AddComponent<Rigidbody2D>();
  go->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  go->AddComponent<SpriteRenderer>()->sprite = SolidSprite(8, Color::white());
  go->AddComponent<PhysicalBehaviour>();
  return go;
}

class SpawnManagerTest : public testing::SandboxFixture {
 protected:
  // Input, screen size and templates are global and must be ready before the base SetUp builds the
  // scene, so that call comes last.
  void SetUp() override {
    Input::Reset();
    // A fixed size keeps the world-to-screen conversion in PointAt independent of the machine
    // running the test.
    ScreenInfo::SetSizeOverride(800, 600);
    // Three different angles and an uneven scale make a mirrored spawn distinguishable from a
    // plain one on each axis of rotation and in width.
    Templates::Register("SpawnTest.Crate", [](GameObject& root) {
      AddBody(&root);
      root.AddComponent<LumbagableObject>();
      root.transform()->SetEulerAngles({10, 20, 30});
      root.transform()->SetLocalScale({2, 1, 1});
    });
    Templates::Register("SpawnTest.Pair", [](GameObject& root) {
      AddBody(&root);
      auto* modular = root.AddComponent<ModularObject>();
      auto* part = AddBody(GameObject::Create("Part", root.transform()));
      // The part names the root transform as its parent, and the list below puts the root first.
      // Mod lists are matched by that order: entry 0 is the root, entry 1 the part.
      part->GetComponent<PhysicalBehaviour>()->parent = root.transform();
      modular->parts = {root.GetComponent<PhysicalBehaviour>(), part->GetComponent<PhysicalBehaviour>()};
    });
    SandboxFixture::SetUp();
  }
  void TearDown() override {
    ItemCatalogue::Clear();
    Input::Reset();
    ScreenInfo::ClearSizeOverride();
  }
  // The ad manager is created first so that it already exists when the spawner is added. withAds
  // must therefore be decided before SetUp.
  void AddServices() override {
    if (withAds) ads = GameObject::Create("Ads")->AddComponent<AdvertisementManager>();
    spawner = sceneRoot->AddComponent<SpawnManager>();
  }

  // The spawner works from the mouse, so a world point is turned into screen coordinates through
  // the scene camera. The frame step lets the injected movement take effect before the test
  // spawns.
  void PointAt(Vec2 world) {
    Vec3 screen = camera->GetComponent<Camera>()->WorldToScreenPoint({world.x, world.y, 0});
    Input::InjectMouseMove({screen.x, screen.y});
    StepFrame();
  }
  void StepFrame() { engine.StepFrame(); }

  static ItemData::Ptr Item(const std::string& prefab, int id, ItemCategory category = ItemCategory::Prop) {
    auto item = std::make_shared<ItemData>();
    item->prefab = prefab;
    item->itemName = "Crate";
    item->itemId = id;
    item->itemCategory = category;
    return item;
  }

  // Null when nothing has been created, so a test should assert on the result before using it.
  GameObject* LastCreated() const {
    return actionManager->createdObjects.empty() ? nullptr : actionManager->createdObjects.back().get();
  }
  int SpawnCount() const { return ads ? ads->spawnedObjects : 0; }

  bool withAds = true;
  AdvertisementManager* ads = nullptr;
  SpawnManager* spawner = nullptr;
};

// A quaternion and its negative describe the same rotation, so the sign of the dot product is
// dropped: for q and -q the dot is -1, its size is 1 and the difference is 0.
bool SameRotation(Quaternion a, Quaternion b) { return std::abs(std::abs(Quaternion::Dot(a, b)) - 1) < 1e-4f; }

TEST_F(SpawnManagerTest, CatalogueItemLandsAtThePointerMirroredOrNot) {
  struct Case {
    bool flipped;
    Vec3 angles;
    Vec3 scale;
  };
  // Mirroring negates all three angles and the x scale and sets the z scale to 0, so {2, 1, 1}
  // becomes {-2, 1, 0}.
  for (Case c : {Case{false, {10, 20, 30}, {2, 1, 1}}, Case{true, {-10, -20, -30}, {-2, 1, 0}}}) {
    SCOPED_TRACE(c.flipped ? "mirrored" : "plain");
    spawner->isFlipped = c.flipped;
    PointAt({3, 2});
    spawner->Select(Item("SpawnTest.Crate", 42));
    // Both cases run on one fixture and the first object stays, so growth is measured against the
    // counts before this spawn.
    size_t before = actionManager->createdObjects.size();
    int counted = SpawnCount();
    spawner->Spawn();

    ASSERT_EQ(actionManager->createdObjects.size(), before + 1);
    GameObject* made = LastCreated();
    EXPECT_EQ(actionManager->allObjects.back().get(), made) << "entered in the undo order";
    EXPECT_EQ(SpawnCount(), counted + 1);
    Vec3 at = made->transform()->position();
    EXPECT_NEAR(at.x, 3, 1e-3);
    EXPECT_NEAR(at.y, 2, 1e-3);
    // Compared exactly: the object lies on the plane z = 0, whatever depth the pointer conversion
    // works with.
    EXPECT_EQ(at.z, 0);
    EXPECT_TRUE(SameRotation(made->transform()->rotation(), Quaternion::Euler(c.angles)));
    EXPECT_EQ(made->transform()->localScale(), c.scale);
    EXPECT_EQ(made->GetComponent<PhysicalBehaviour>()->itemID, 42);
  }
}

// Having no selection is an ordinary state and logs nothing, while a missing template is reported
// by name. Neither may touch the created list or the counter.
TEST_F(SpawnManagerTest, RefusedSpawnsMakeNothingAndCountNothing) {
  struct Case {
    const char* what;
    ItemData::Ptr item;
    const char* message;
  };
  for (const Case& c : {Case{"no selection", nullptr, ""},
                        Case{"missing template", Item("SpawnTest.Nowhere", 7), "has no template \"SpawnTest.Nowhere\""}}) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    spawner->Select(c.item);
    spawner->Spawn();
    EXPECT_TRUE(actionManager->createdObjects.empty());
    EXPECT_EQ(SpawnCount(), 0);
    if (*c.message) EXPECT_TRUE(log.Contains(c.message));
    else EXPECT_TRUE(log.entries().empty());
  }
  spawner->Select(Item("SpawnTest.Crate", 1));
  spawner->Spawn();
  EXPECT_EQ(actionManager->createdObjects.size(), 1u) << "the spawner goes on after a refusal";
}

// The crate template has no code that registers a living body, so the empty list shows that the
// spawner itself skips the entry for the Entity category.
TEST_F(SpawnManagerTest, ALivingBodyIsSpawnedAndCountedButLeftToRegisterItself) {
  spawner->Select(Item("SpawnTest.Crate", 1, ItemCategory::Entity));
  spawner->Spawn();
  EXPECT_TRUE(actionManager->createdObjects.empty());
  EXPECT_EQ(SpawnCount(), 1);
}

class SpawnManagerWithoutAdsTest : public SpawnManagerTest {
 protected:
  void SetUp() override {
    // Has to come before the base SetUp, which builds the scene; setting it in the test body would
    // be too late.
    withAds = false;
    SpawnManagerTest::SetUp();
  }
};

// With no ad manager in the scene the spawner must still make the object, and isAdReady tells it
// not to count.
TEST_F(SpawnManagerWithoutAdsTest, SpawnsWithoutCounting) {
  EXPECT_FALSE(spawner->isAdReady);
  spawner->Select(Item("SpawnTest.Crate", 1));
  spawner->Spawn();
  EXPECT_EQ(actionManager->createdObjects.size(), 1u);
}

TEST_F(SpawnManagerTest, AModBecomesItsRecordOnItsTemplate) {
  ModItemData mod;
  mod.name = "Green box";
  mod.version = "0.3.9";
  mod.templatedID = 42;
  mod.uuid = "u-1";
  // The last number is the sorting order the renderer must end up with, 9.
  mod.textures = {{PngBytes(4), 4, 9}};
  // The first number becomes the mass, checked as 3.0 below.
  mod.properties = {{3.0f, 0.5f, 100.0f, true}};
  mod.boxColliders = {{{2, 1}, {0.5f, 0}, ColliderRole::Default}, {{1, 1}, {0, 0}, ColliderRole::Default}};
  spawner->isFlipped = true;
  PointAt({-2, 1});
  // The catalogue refuses an id that is already taken, so it is emptied before the crate is
  // entered under 42.
  ItemCatalogue::Clear();
  ItemCatalogue::Add(Item("SpawnTest.Crate", 42));
  // With a null original, the template is looked up through templatedID: 42 finds the catalogue
  // item, whose prefab names the crate template.
  spawner->SelectMod(mod, nullptr, "greenbox");  // the template comes from the catalogue
  spawner->Spawn();

  GameObject* made = LastCreated();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(SpawnCount(), 1);
  auto* body = made->GetComponent<PhysicalBehaviour>();
  EXPECT_TRUE(body->isMod);
  EXPECT_EQ(body->itemID, 42);
  EXPECT_EQ(body->modFileName, "greenbox");
  EXPECT_EQ(body->modUuid, "u-1");
  // The crate's own angles of {10, 20, 30} are dropped as well; only the scale shows the flip, {2,
  // 1, 1} becoming {-2, 1, 0}.
  EXPECT_TRUE(SameRotation(made->transform()->rotation(), Quaternion::identity())) << "a mod's rotation is not mirrored";
  EXPECT_EQ(made->transform()->localScale(), (Vec3{-2, 1, 0}));
  auto* renderer = made->GetComponent<SpriteRenderer>();
  EXPECT_EQ(renderer->sprite->texture()->width(), 4);
  EXPECT_EQ(renderer->sortingOrder, 9);
  EXPECT_FLOAT_EQ(made->GetComponent<Rigidbody2D>()->mass(), 3.0f);
  auto boxes = made->GetComponents<BoxCollider2D>();
  ASSERT_EQ(boxes.size(), 2u) << "exactly the record's boxes, the template's box gone";
  EXPECT_EQ(boxes[0]->size(), (Vec2{2, 1}));
  // Replacing the box leaves a component that still remembers the old one, so its pointer has to
  // move to the first new collider.
  EXPECT_EQ(made->GetComponent<LumbagableObject>()->_collider.get(), boxes[0])
      << "shots pass through the new collider, not the removed one";
}

TEST_F(SpawnManagerTest, ModPartsTakeWhatTheListsReach) {
  // The template is handed over directly, so id 5 needs no catalogue entry.
  auto* original = Templates::Get("SpawnTest.Pair");
  ModItemData mod;
  mod.templatedID = 5;
  // Entries go to parts by position. The first has no picture bytes, so the root stays 8 pixels
  // wide, while the second gives the child a picture 4 wide.
  mod.textures = {{{}, 4, 0}, {PngBytes(4), 4, 0}};  // the first part keeps its picture
  mod.childOffsets = {{0, 0}, {1.5f, 0.25f}};
  spawner->SelectMod(mod, original, "pair");
  spawner->Spawn();

  GameObject* made = LastCreated();
  ASSERT_NE(made, nullptr);
  auto* part = made->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(made->GetComponent<SpriteRenderer>()->sprite->texture()->width(), 8);
  EXPECT_EQ(part->GetComponent<SpriteRenderer>()->sprite->texture()->width(), 4);
  EXPECT_TRUE(part->GetComponent<PhysicalBehaviour>()->isMod);
  EXPECT_EQ(part->transform()->localPosition(), (Vec3{1.5f, 0.25f, 0}));
  // With no collider records the template's boxes still go, and each part gets a polygon traced
  // from its picture.
  for (GameObject* go : {made, part}) {
    EXPECT_EQ(go->GetComponent<BoxCollider2D>(), nullptr) << go->name;
    EXPECT_NE(go->GetComponent<PolygonCollider2D>(), nullptr) << "no collider list: outlines are traced";
  }
}

TEST_F(SpawnManagerTest, ABrokenModIsReportedAndLeavesNothing) {
  ModItemData broken;
  broken.name = "Broken";
  // Four bytes that form no picture, so the failure comes from decoding and not from the template,
  // which exists.
  broken.textures = {{{1, 2, 3, 4}, 100, 0}};
  ModItemData unknown;
  unknown.name = "Orphan";
  unknown.templatedID = 999;
  // The two cases fail at different stages: one has a template but a bad picture, the other has
  // neither an original nor a known id. The cast gives both tuples the same type, which the braced
  // list needs.
  for (auto [mod, original, message] : {std::tuple{broken, Templates::Get("SpawnTest.Crate"), "picture"},
                                        std::tuple{unknown, (GameObject*)nullptr, "999, which does not exist"}}) {
    SCOPED_TRACE(mod.name);
    LogCapture log;
    spawner->SelectMod(mod, original, "file");
    spawner->Spawn();
    EXPECT_TRUE(actionManager->createdObjects.empty());
    EXPECT_EQ(SpawnCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, message));
    // The error has to name the mod too, so that a player with several installed can tell which
    // one failed.
    EXPECT_TRUE(log.Contains(LogLevel::Error, mod.name));
  }
}

// A cloth with one place to sit, so its offset shows where an entry landed.
PhysicalBehaviour* ClothedBody(const std::string& name, Transform* parent = nullptr) {
  auto* go = GameObject::Create(name, parent);
  go->AddComponent<ClothBehaviour>()->wearableObjects.resize(1);
  return go->AddComponent<PhysicalBehaviour>();
}
// Needs a body made by ClothedBody: it reads slot 0 of the cloth without checking that either
// exists.
Vec2 ClothOffset(PhysicalBehaviour* body) { return body->GetComponent<ClothBehaviour>()->wearableObjects[0].offset; }

TEST_F(SpawnManagerTest, ClothOffsetsLandOnTheSamePartsInBothNumberings) {
  PhysicalBehaviour* single = ClothedBody("Hat");
  // Were the later entries applied too, the single slot would end at {3, 0} instead of {1, 0}.
  SpawnManager::ApplyModClothOffsets(single, {{false, 0, {1, 0}}, {false, 1, {2, 0}}, {false, 2, {3, 0}}});
  EXPECT_EQ(ClothOffset(single), (Vec2{1, 0})) << "a single object takes only the first entry";

  using Entries = std::vector<ModClothData>;
  // Without a flagged entry, index 0 is the main body, 1 the head and 2 the leg. Once an entry
  // flagged true addresses the main body, the unflagged ones count from the first part, so 0 is
  // the head and 1 the leg. Index 5 reaches no part and is ignored.
  for (const Entries& entries : {Entries{{false, 0, {1, 1}}, {false, 1, {2, 2}}, {false, 2, {3, 3}}},
                                 Entries{{true, 0, {1, 1}}, {false, 0, {2, 2}}, {false, 1, {3, 3}}, {false, 5, {9, 9}}}}) {
    PhysicalBehaviour* main = ClothedBody("Body");
    auto* modular = main->gameObject()->AddComponent<ModularObject>();
    PhysicalBehaviour* head = ClothedBody("Head", main->transform());
    PhysicalBehaviour* leg = ClothedBody("Leg", main->transform());
    // The main body is not in its own parts list here, so it has to be reached separately from the
    // parts.
    modular->parts = {head, leg};
    SpawnManager::ApplyModClothOffsets(main, entries);
    EXPECT_EQ(ClothOffset(main), (Vec2{1, 1}));
    EXPECT_EQ(ClothOffset(head), (Vec2{2, 2}));
    EXPECT_EQ(ClothOffset(leg), (Vec2{3, 3}));
  }
}

// ResetFlip sets the plain state and does not toggle, so a second call changes nothing.
TEST_F(SpawnManagerTest, FlipSwitchesAndResets) {
  spawner->FlipSide();
  EXPECT_TRUE(spawner->isFlipped);
  spawner->ResetFlip();
  EXPECT_FALSE(spawner->isFlipped);
  spawner->ResetFlip();
  EXPECT_FALSE(spawner->isFlipped);
}

}  // namespace
}  // namespace game
