/*
 * Drives the sandbox's spawn menu with an injected mouse, from cell to spawned item. Helpers find
 * a cell by item name, turn cells and world points into screen points, and step one frame for each
 * pointer event; a drag is a press, several moves with the button held and a release. The tests
 * check the menu's contents, a drag into the world and one that needs scrolling first. A derived
 * fixture adds headless rendering, so that a drag can be captured in pixels while it is still
 * going on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "content/scenes/SandboxScene.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenInfo.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ActionManager.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/scene/Inventory.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "game/shell/AdvertisementManager.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/ItemCell.h"

namespace content {
namespace {

// The sandbox scene on a 1280 x 720 screen, driven by injected mouse input.
class SandboxSpawningTest : public ::testing::Test {
 protected:
  // The size is set before the scene loads, so that its first layout is already made for this
  // screen. The inventory is fetched after two frames; if it is missing, the ASSERT keeps the test
  // body from running.
  void SetUp() override {
    engine::ScreenInfo::SetSizeOverride(1280, 720);
    RegisterSandboxScene();
    ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
    engine.StepFrames(2);
    inventory = game::Inventory::Instance;
    ASSERT_NE(inventory, nullptr);
  }
  void TearDown() override { engine::ScreenInfo::ClearSizeOverride(); }

  // Finds hidden cells too, and returns null when no cell has the name.
  game::DragCell* CellNamed(const std::string& name) const {
    for (const auto& cell : inventory->spawnedCells)
      if (cell && cell->itemData && cell->itemData->itemName == name) return cell.get();
    return nullptr;
  }
  // Corners 0 and 2 are opposite each other: (100, 50) and (180, 130) give (140, 90).
  static engine::Vec2 CentreOnScreen(game::DragCell* cell) {
    auto corners = cell->GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  static engine::Vec2 ScreenOf(engine::Vec2 world) {
    engine::Vec3 s = game::CameraMovement::mainCamera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  // Position and button change in the same frame. Without a button value the button stays as it
  // was, which is what keeps a drag going through the moves in between.
  void Pointer(engine::Vec2 screen, std::optional<bool> button = std::nullopt) {
    engine::Input::InjectMouseMove(screen);
    if (button) engine::Input::InjectMouseButton(0, *button);
    engine.StepFrame();
  }

  engine::TestEngine engine;
  game::Inventory* inventory = nullptr;
};

TEST_F(SandboxSpawningTest, TheSpawnMenuHoldsTheWholeCatalogueOnItsOpenPropsPage) {
  const auto& catalogue = game::ItemCatalogue::Items();
  ASSERT_EQ(inventory->spawnedCells.size(), catalogue.size());
  engine::Transform* props = inventory->inventoryCategories[0].itemContent.get();
  for (size_t i = 0; i < catalogue.size(); ++i) {
    game::DragCell* cell = inventory->spawnedCells[i].get();
    SCOPED_TRACE(catalogue[i]->itemName);
    EXPECT_EQ(cell->itemData, catalogue[i]);
    bool isProp = catalogue[i]->itemCategory == game::ItemCategory::Prop;
    // A locked item's cell stays hidden until the item is unlocked.
    EXPECT_EQ(cell->gameObject()->activeInHierarchy(), isProp && !catalogue[i]->isLocked) << "only the open page shows";
    if (isProp) EXPECT_EQ(cell->transform()->parent(), props);
    EXPECT_EQ(cell->GetComponent<game::ItemCell>()->nameText->text, catalogue[i]->itemName);
  }
  EXPECT_EQ(inventory->currentPage(), inventory->inventoryCategories[0].itemPage->gameObject());
  ASSERT_NE(game::SpawnManager::Instance, nullptr);
  ASSERT_NE(game::AdvertisementManager::Instance, nullptr);
  EXPECT_GT(game::CameraMovement::Instance->movementMinBounds.y, -1000.0f) << "the view stops a little under the floor";
  EXPECT_EQ(game::CameraMovement::Instance->movementMaxBounds.x, std::numeric_limits<float>::infinity())
      << "the endless floor opens the sides";
}

TEST_F(SandboxSpawningTest, DraggingACatalogueCellOutSpawnsTheItemWhereItIsDropped) {
  game::DragCell* cell = CellNamed("Wooden Ball");
  ASSERT_NE(cell, nullptr);
  int adsBefore = game::AdvertisementManager::Instance->spawnedObjects;
  size_t createdBefore = game::ActionManager::Instance()->createdObjects.size();

  engine::Vec3 view = game::CameraMovement::mainCamera->transform()->position();
  engine::Vec2 from = CentreOnScreen(cell), to = ScreenOf({3, 4});
  Pointer(from, true);
  // Five moves at 0.2, 0.4 and so on up to 1.0 of the way, a frame each, so the menu sees a drag
  // and not a single jump.
  for (int i = 1; i <= 5; ++i) Pointer(engine::Vec2::LerpUnclamped(from, to, i / 5.0f));
  Pointer(to, false);

  auto& created = game::ActionManager::Instance()->createdObjects;
  ASSERT_EQ(created.size(), createdBefore + 1);
  auto* ball = created.back()->GetComponent<game::PhysicalBehaviour>();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->itemID, cell->itemData->itemId);
  // Read after the single frame that handled the release, so the ball has barely had time to fall
  // from the drop point.
  EXPECT_NEAR(ball->transform()->position().x, 3, 0.05f);
  EXPECT_NEAR(ball->transform()->position().y, 4, 0.05f);
  EXPECT_EQ(game::AdvertisementManager::Instance->spawnedObjects, adsBefore + 1);
  // The drop point was turned into pixels before the drag, so it stands for (3, 4) only if the
  // camera has not moved.
  EXPECT_EQ(game::CameraMovement::mainCamera->transform()->position(), view) << "the view held still";
}

TEST_F(SandboxSpawningTest, ThePageBarScrollsCellsFromFurtherDownIntoReach) {
  game::DragCell* cell = CellNamed("Rubber Ball");
  ASSERT_NE(cell, nullptr);
  engine::Transform* page = inventory->inventoryCategories[0].itemPage.get();
  auto* viewport = page->Find("Viewport")->GetComponent<engine::RectTransform>();
  EXPECT_FALSE(viewport->ContainsScreenPoint(CentreOnScreen(cell), nullptr)) << "starts out of view";

  auto* handle = page->Find("Scrollbar/Sliding Area/Handle")->GetComponent<engine::RectTransform>();
  auto corners = handle->GetWorldCorners();
  engine::Vec2 grip{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  // Down the bar until the cell shows, however long the page has grown.
  Pointer(grip, true);
  engine::Vec2 at = grip;
  // Each step is measured from the grip, not from the last point: 120 pixels down, then 240, up to
  // 1200, more than the screen's 720. The cell's centre is worked out afresh each time because
  // scrolling moves it.
  for (int i = 1; i <= 10 && !viewport->ContainsScreenPoint(CentreOnScreen(cell), nullptr); ++i) {
    at = grip - engine::Vec2{0, 120.0f * i};
    Pointer(at);
  }
  // Released where the pointer already is, so that letting go does not scroll further.
  Pointer(at, false);
  engine.StepFrames(30);  // the scroll view settles
  ASSERT_TRUE(viewport->ContainsScreenPoint(CentreOnScreen(cell), nullptr));

  size_t before = game::ActionManager::Instance()->createdObjects.size();
  // Taken only after the page has settled; a centre found earlier would miss the cell.
  engine::Vec2 from = CentreOnScreen(cell), to = ScreenOf({-2, 3});
  Pointer(from, true);
  for (int i = 1; i <= 5; ++i) Pointer(engine::Vec2::LerpUnclamped(from, to, i / 5.0f));
  Pointer(to, false);
  ASSERT_EQ(game::ActionManager::Instance()->createdObjects.size(), before + 1);
  auto* ball = game::ActionManager::Instance()->createdObjects.back()->GetComponent<game::PhysicalBehaviour>();
  EXPECT_EQ(ball->itemID, cell->itemData->itemId);
}

// The same scene drawn headless, for a picture of a drag in progress.
class SandboxSpawningDrawnTest : public SandboxSpawningTest {
 protected:
  // Graphics have to be up before the base SetUp loads the scene and steps frames, so that call
  // comes last. TearDown detaches drawing before the base clears the screen size.
  void SetUp() override {
    engine::WindowOptions options;
    options.headless = true;
    ASSERT_TRUE(engine::Graphics::Init(options).ok());
    engine::Graphics::SetResolution(1280, 720);
    engine::Graphics::AttachToFrameLoop();
    SandboxSpawningTest::SetUp();
  }
  void TearDown() override {
    engine::Graphics::DetachFromFrameLoop();
    SandboxSpawningTest::TearDown();
  }
};

// Writes sandbox_inventory_drag.png beside the test program: the spawn menu open, the
// wooden wheel's cell dragged out and its half-transparent preview under the pointer.
TEST_F(SandboxSpawningDrawnTest, TheDragPreviewIsDrawnUnderThePointerOverTheWorld) {
  game::DragCell* cell = CellNamed("Wooden Wheel");
  ASSERT_NE(cell, nullptr);
  engine::Vec2 from = CentreOnScreen(cell), to = ScreenOf({1.5f, 3});
  Pointer(from, true);
  for (int i = 1; i <= 6; ++i) Pointer(engine::Vec2::LerpUnclamped(from, to, i / 6.0f));
  ASSERT_NE(cell->spawnedPreview.get(), nullptr);

  auto frame = engine::Graphics::CaptureScreen();
  ASSERT_TRUE(frame.ok()) << frame.error();
  // One pixel 200 to the side of the pointer stands for the background, one 35 from it along y for
  // the wheel. The channel differences are summed, so 0.1 + 0.08 + 0.05 = 0.23 is enough.
  engine::Color sky = (*frame)->GetPixel(static_cast<int>(to.x) + 200, static_cast<int>(to.y));
  engine::Color rim = (*frame)->GetPixel(static_cast<int>(to.x), static_cast<int>(to.y) + 35);
  EXPECT_GT(std::abs(rim.r - sky.r) + std::abs(rim.g - sky.g) + std::abs(rim.b - sky.b), 0.2f)
      << "the wheel's rim shows over the sky";
  auto shot = engine::Graphics::Screenshot("sandbox_inventory_drag.png");
  EXPECT_TRUE(shot.ok()) << shot.error();

  // Let go only after both captures, since the release ends the drag and spawns the wheel.
  Pointer(to, false);
  auto* spawned = game::ActionManager::Instance()->createdObjects.back()->GetComponent<game::PhysicalBehaviour>();
  EXPECT_EQ(spawned->itemID, cell->itemData->itemId);
}

}  // namespace
}  // namespace content
