/*
 * Drives inventory cells through a whole drag, from the press to the spawned object, and checks
 * the state in between. Injected mouse or touch input is turned into drag events by stepping a
 * frame after each injection, and the cell then shows a preview, marks itself in the inventory and
 * selects its item in the spawner. Releasing spawns the item, drops the preview and clears the
 * marks. The second fixture skips the pointer and calls the begin and end handlers directly, to
 * look at how previews are built for contraptions, ready-made previews and mods. Several of the
 * flags involved are static, so they are reset after each test.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScreenInfo.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ModularObject.h"
#include "game/scene/ContraptionManager.h"
#include "game/scene/Inventory.h"
#include "game/scene/SpawnManager.h"
#include "game/shell/AdvertisementManager.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/DragCell.h"
#include "game/tools/ItemCell.h"
#include "tests/game/support/SandboxFixture.h"

using namespace engine;

namespace game {
namespace {

constexpr int kCrateId = 17;

// Makes a white sprite of 8 x 8 pixels at 8 pixels per unit, so it covers one world unit and an
// object's scale is also its size in the world.
std::shared_ptr<Sprite> Square() {
  auto texture = *Texture2D::Create(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, Color::white());
  texture->Apply();
  return Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f}, 8);
}

// An 800 x 600 screen, the sandbox with its spawner and advertisement counter, and an
// inventory panel over the left 200 pixels with two cells: a crate and a ball.
class InventoryDragTest : public testing::SandboxFixture {
 protected:
  // The screen size and the crate template are set before the sandbox is built, because the camera
  // conversions and the inventory cells made later depend on them.
  void SetUp() override {
    Input::Reset();
    ScreenInfo::SetSizeOverride(800, 600);
    Templates::Register("DragTest.Crate", [](GameObject& root) {
      // The uneven scale and the 30 degree turn are there to be recognised: a spawned crate must
      // show 2 and 30, a mirrored one -2 and -30.
      root.transform()->SetLocalScale({2, 1, 1});
      root.transform()->SetEulerAngles({0, 0, 30});
      root.AddComponent<SpriteRenderer>()->sprite = Square();
      root.AddComponent<Rigidbody2D>();
      root.AddComponent<BoxCollider2D>()->SetSize({1, 1});
      root.AddComponent<PhysicalBehaviour>();
    });
    SandboxFixture::SetUp();
    BuildInventory();
  }
  // Input, the screen override and the zoom flag are static and outlive the fixture, so a test
  // that stops early while zooming would otherwise block drags in the next one.
  void TearDown() override {
    CameraMovement::isZooming = false;
    Input::Reset();
    ScreenInfo::ClearSizeOverride();
  }
  void AddServices() override {
    ads = GameObject::Create("Ads")->AddComponent<AdvertisementManager>();
    spawner = sceneRoot->AddComponent<SpawnManager>();
  }

  // Both cells use the same crate template, so the item id is what tells their spawned objects
  // apart.
  static ItemData::Ptr Item(int id, const std::string& name) {
    auto item = std::make_shared<ItemData>();
    item->prefab = "DragTest.Crate";
    item->itemName = name;
    item->itemId = id;
    item->itemIcon = Square();
    return item;
  }

  // Wires the panel while it is inactive and switches it on last. The cells in spawnedCells are
  // made from template_ and spawnableItems on activation, so every field must be filled in before
  // that.
  void BuildInventory() {
    Canvas* canvas = Canvas::Create("Canvas");
    auto* panel = GameObject::Create("Inventory", canvas->transform())->AddComponent<RectTransform>();
    // The anchors pin the panel to the left edge over the full height, and the size delta adds 200
    // pixels of width and no height. Screen points with x below 200 are therefore over the
    // inventory.
    panel->SetAnchors({0, 0}, {0, 1});
    panel->SetPivot({0, 0.5f});
    panel->SetSizeDelta({200, 0});
    panel->gameObject()->AddComponent<Image>();
    panel->gameObject()->SetActive(false);
    inventory = panel->gameObject()->AddComponent<Inventory>();
    auto* content = GameObject::Create("Content", panel->transform())->AddComponent<RectTransform>();
    content->Stretch();
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    // The first 80 x 80 cell sits in the top left corner, so on a screen 600 high its centre is at
    // x = 80 / 2 = 40 and y = 600 - 40 = 560.
    grid->cellSize = {80, 80};
    inventory->inventoryCategories.push_back({ItemCategory::Prop, panel->transform(), content->transform()});
    auto* cell = GameObject::Create("Cell", panel->transform())->AddComponent<RectTransform>();
    cell->gameObject()->AddComponent<Image>();
    auto* view = cell->gameObject()->AddComponent<ItemCell>();
    auto* picture = GameObject::Create("Picture", cell->transform())->AddComponent<RectTransform>();
    view->image = picture->gameObject()->AddComponent<Image>();
    // The picture lies over the cell, so it must let the pointer through for the press to hit the
    // cell's own Image.
    view->image->raycastTarget = false;
    // The template stays inactive so that it is not itself a cell on the panel that can be
    // dragged.
    cell->gameObject()->SetActive(false);
    inventory->template_ = cell->gameObject();
    inventory->spawnableItems = {Item(kCrateId, "Crate"), Item(kCrateId + 1, "Ball")};
    panel->gameObject()->SetActive(true);
    StepFrames(1);  // lays the grid out: the crate's cell centre is (40, 560) on screen
  }

  // Lets the tests name drop points in world units. The result holds for the camera as it stands
  // at the time of the call.
  Vec2 ScreenOf(Vec2 world) const {
    Vec3 s = camera->GetComponent<Camera>()->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  // Moves the mouse and, if `button` has a value, presses or releases the left button, then runs
  // one frame so that the events are handled. Without a value the button stays as it was, which is
  // what makes a move during a press a drag.
  void Pointer(Vec2 screen, std::optional<bool> button = std::nullopt) {
    Input::InjectMouseMove(screen);
    if (button) Input::InjectMouseButton(0, *button);
    StepFrames(1);
  }
  // Presses on the crate's cell, drags in a few steps to `to` and, unless told to hold
  // on, releases there.
  void DragCrateTo(Vec2 to, bool release = true) {
    Vec2 from{40, 560};
    Pointer(from, true);
    // The steps lie at 0.25, 0.5, 0.75 and 1, so the last one lands exactly on `to`. For a target
    // of (150, 300) the first stop is (67.5, 495).
    for (int i = 1; i <= 4; ++i) Pointer(Vec2::LerpUnclamped(from, to, i / 4.0f));
    if (release) Pointer(to, false);
  }

  // The crate template does not set itemID, so an object counts here once spawning has given it
  // the crate's id. That keeps the drag preview and the sandbox's own objects out of the result.
  std::vector<PhysicalBehaviour*> Spawned() const {
    std::vector<PhysicalBehaviour*> found;
    for (auto* p : FindObjectsOfType<PhysicalBehaviour>())
      if (p->itemID == kCrateId) found.push_back(p);
    return found;
  }

  Inventory* inventory = nullptr;
  SpawnManager* spawner = nullptr;
  AdvertisementManager* ads = nullptr;
};

// Stops with the button still down to look at the preview and the flags, then releases at the same
// point and looks again.
TEST_F(InventoryDragTest, DraggingACellIntoTheWorldSpawnsItsItemAtThePointer) {
  DragCrateTo(ScreenOf({2, 3}), false);
  ASSERT_NE(inventory->spawnedCells[0]->spawnedPreview.get(), nullptr);
  EXPECT_EQ(inventory->draggedCell.get(), inventory->spawnedCells[0]->gameObject());
  EXPECT_TRUE(CameraMovement::isMovementBlocked);
  Vec3 preview = inventory->spawnedCells[0]->spawnedPreview->position();
  EXPECT_NEAR(preview.x, 2, 0.05f);
  EXPECT_NEAR(preview.y, 3, 0.05f);
  // Up to the release there is only a preview; no real item exists yet.
  EXPECT_TRUE(Spawned().empty());

  Pointer(ScreenOf({2, 3}), false);
  auto spawned = Spawned();
  ASSERT_EQ(spawned.size(), 1u);
  GameObject* crate = spawned[0]->gameObject();
  EXPECT_NEAR(crate->transform()->position().x, 2, 0.05f);
  EXPECT_NEAR(crate->transform()->position().y, 3, 0.05f);
  EXPECT_NEAR(crate->transform()->eulerAngles().z, 30, 0.01f);
  EXPECT_EQ(crate->transform()->localScale().x, 2);
  // One drop must be reported exactly once, both to the action manager and to the advertisement
  // counter.
  ASSERT_EQ(actionManager->createdObjects.size(), 1u);
  EXPECT_EQ(actionManager->createdObjects[0].get(), crate);
  EXPECT_EQ(ads->spawnedObjects, 1);

  EXPECT_EQ(inventory->spawnedCells[0]->spawnedPreview.get(), nullptr);
  EXPECT_EQ(inventory->draggedCell.get(), nullptr);
  EXPECT_FALSE(CameraMovement::isMovementBlocked);
}

// Follows the same path with touch 0. Each phase gets its own frame, so the begin, the moves and
// the end are seen one after the other.
TEST_F(InventoryDragTest, AFingerDragSpawnsLikeTheMouse) {
  Vec2 from{40, 560}, to = ScreenOf({1, 2});
  Input::InjectTouch(0, TouchPhase::Began, from);
  StepFrames(1);
  for (int i = 1; i <= 4; ++i) {
    Input::InjectTouch(0, TouchPhase::Moved, Vec2::LerpUnclamped(from, to, i / 4.0f));
    StepFrames(1);
  }
  Input::InjectTouch(0, TouchPhase::Ended, to);
  StepFrames(1);
  auto spawned = Spawned();
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_NEAR(spawned[0]->transform()->position().x, 1, 0.05f);
  EXPECT_NEAR(spawned[0]->transform()->position().y, 2, 0.05f);
}

TEST_F(InventoryDragTest, MirroredSpawningMirrorsThePreviewTheCellsAndTheSpawnedItem) {
  Transform* picture = inventory->spawnedCells[0]->image.get();
  spawner->FlipSide();
  // Mirroring negates x and leaves z at 0. The same rule turns the crate's (2, 1, 1) into (-2, 1,
  // 0) below.
  EXPECT_EQ(picture->localScale(), (Vec3{-1, 1, 0}));

  DragCrateTo(ScreenOf({-3, 2}), false);
  EXPECT_EQ(inventory->spawnedCells[0]->spawnedPreview->localScale(), (Vec3{-2, 1, 0}));
  Pointer(ScreenOf({-3, 2}), false);
  auto spawned = Spawned();
  ASSERT_EQ(spawned.size(), 1u);
  Transform* crate = spawned[0]->transform();
  EXPECT_EQ(crate->localScale(), (Vec3{-2, 1, 0}));
  EXPECT_NEAR(crate->position().x, -3, 0.05f);
  // An angle of -30 may be read back as 330, so the difference is taken around the circle, where
  // both count as equal.
  EXPECT_NEAR(Mathf::DeltaAngle(crate->eulerAngles().z, -30), 0, 0.01f);
}

TEST_F(InventoryDragTest, ADropOverTheInventoryStillSpawnsAtThePointer) {
  // The point (150, 300) is inside the 200 pixel wide panel, so this checks that going back over
  // the inventory does not cancel the drag.
  DragCrateTo({150, 300}, false);
  ASSERT_NE(inventory->spawnedCells[0]->spawnedPreview.get(), nullptr);
  Pointer({150, 300}, false);
  EXPECT_EQ(Spawned().size(), 1u);
  EXPECT_EQ(ads->spawnedObjects, 1);
  EXPECT_EQ(inventory->draggedCell.get(), nullptr);
}

TEST_F(InventoryDragTest, NoDragStartsDuringAPinchOrWhileAnotherCellDrags) {
  CameraMovement::isZooming = true;
  // With the zoom flag up the begin is refused, so the moves and the release that follow have
  // nothing to act on.
  DragCrateTo(ScreenOf({2, 3}));
  EXPECT_TRUE(Spawned().empty());
  EXPECT_EQ(inventory->draggedCell.get(), nullptr);
  CameraMovement::isZooming = false;

  DragCrateTo(ScreenOf({2, 3}), false);
  PointerEventData e;
  DragCell* ball = inventory->spawnedCells[1].get();
  // The crate's drag is still held, so the ball's begin must change neither the preview nor the
  // spawner's selection, which stays on id 17 and not 18.
  ball->OnBeginDrag(e);
  EXPECT_EQ(ball->spawnedPreview.get(), nullptr);
  EXPECT_EQ(spawner->selectedObject->itemId, kCrateId);
  ball->OnEndDrag(e);  // not the dragged cell: changes nothing
  EXPECT_EQ(inventory->draggedCell.get(), inventory->spawnedCells[0]->gameObject());
  // The crate's drag has survived the ball's refused begin and end, and still spawns one crate.
  Pointer(ScreenOf({2, 3}), false);
  EXPECT_EQ(Spawned().size(), 1u);
}

// The preview of each kind of cell, built by a begin-drag delivered straight to the cell
// and ended over the world.
class DragPreviewTest : public InventoryDragTest {
 protected:
  // Starts a drag without any injected input. The caller must end it with EndOverWorld, or the
  // cell stays the dragged one.
  DragCell* Begin(DragCell* cell) {
    PointerEventData e;
    cell->OnBeginDrag(e);
    return cell;
  }
  static void EndOverWorld(DragCell* cell) {
    PointerEventData e;
    // An x of 600 is well to the right of the panel's 200 pixels.
    e.position = {600, 300};
    cell->OnEndDrag(e);
  }
  // A cell outside the inventory with no item data. The test must say what it holds, through
  // isContraption or isMod, before it begins a drag.
  DragCell* LooseCell() { return GameObject::Create("Loose Cell")->AddComponent<DragCell>(); }
};

TEST_F(DragPreviewTest, AContraptionShowsItsSavedBoundsAsATintedTiledRectangleAboveSprites) {
  // The contraption preview takes its sprite and colour from this manager, so it has to exist
  // before the drag begins.
  auto* manager = sceneRoot->AddComponent<ContraptionManager>();
  manager->previewSprite = Square();
  manager->previewColor = {0.2f, 0.6f, 1.0f, 1.0f};
  DragCell* cell = LooseCell();
  cell->isContraption = true;
  // The bounds are given as centre and size, so the rectangle must come out 3 by 2. The z values
  // play no part in it.
  cell->contraptionData.bounds = Bounds({1, 1, 0}, {3, 2, 0});
  Begin(cell);
  ASSERT_NE(cell->spawnedPreview.get(), nullptr);
  auto* renderer = cell->spawnedPreview->GetComponent<SpriteRenderer>();
  EXPECT_EQ(renderer->drawMode, SpriteDrawMode::Tiled);
  EXPECT_EQ(renderer->size, (Vec2{3, 2}));
  EXPECT_EQ(renderer->sortingOrder, DragCell::kPreviewOrder);
  // Red, green and blue come from previewColor, while its alpha of 1 gives way to kPreviewAlpha.
  EXPECT_EQ(renderer->color, (Color{0.2f, 0.6f, 1.0f, DragCell::kPreviewAlpha}));
  EXPECT_TRUE(spawner->isContraption);
  EndOverWorld(cell);
  EXPECT_EQ(cell->spawnedPreview.get(), nullptr);
}

TEST_F(DragPreviewTest, AReadyMadePreviewIsMirroredWithItsTemplateRotationNegated) {
  Templates::Register("DragTest.Preview", [](GameObject& root) {
    root.transform()->SetLocalEulerAngles({0, 0, 40});
    root.AddComponent<SpriteRenderer>()->sortingOrder = 3;
  });
  DragCell* cell = inventory->spawnedCells[0].get();
  // With dragPreview set, the preview is built from that template instead of from the crate's
  // sprite.
  cell->itemData->dragPreview = "DragTest.Preview";
  spawner->FlipSide();
  Begin(cell);
  Transform* preview = cell->spawnedPreview.get();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->localScale(), (Vec3{-2, 1, 0})) << "the item template's scale, mirrored";
  // The 40 degrees belong to the preview template. The crate's own 30 is not used here, although
  // its scale is.
  EXPECT_NEAR(Mathf::DeltaAngle(preview->localEulerAngles().z, -40), 0, 0.01f);
  EXPECT_EQ(preview->GetComponent<SpriteRenderer>()->sortingOrder, 3) << "keeps its own order";
  EndOverWorld(cell);
}

TEST_F(DragPreviewTest, ASingleTextureModDecodesItsPictureForOneDragOnly) {
  auto texture = *Texture2D::Create(4, 4);
  DragCell* cell = LooseCell();
  cell->isMod = true;
  cell->modTemplate = Templates::Get("DragTest.Crate");
  // The mod carries its picture as PNG bytes, and at 4 pixels per unit the 4 pixel texture covers
  // one unit.
  cell->modSpriteBytes = *texture->EncodeToPNG();
  cell->modSpritePPU = 4;
  Begin(cell);
  auto* renderer = cell->spawnedPreview->GetComponent<SpriteRenderer>();
  ASSERT_NE(renderer->sprite, nullptr);
  // A weak pointer watches the decoded texture without keeping it alive, so it can show whether
  // anything else still holds on to it.
  std::weak_ptr<Texture2D> decoded = renderer->sprite->texture();
  EXPECT_EQ(cell->spawnedPreview->localScale(), (Vec3{2, 1, 1}));
  EndOverWorld(cell);
  // The frame gives the preview's objects time to be destroyed, and only then can their sprite let
  // go of the texture.
  StepFrames(1);
  EXPECT_TRUE(decoded.expired()) << "released with the preview";

  cell->modSpriteBytes = {1, 2, 3};  // a broken picture: an error, an empty preview, no crash
  Begin(cell);
  ASSERT_NE(cell->spawnedPreview.get(), nullptr);
  EXPECT_EQ(cell->spawnedPreview->GetComponent<SpriteRenderer>()->sprite, nullptr);
  EndOverWorld(cell);
}

TEST_F(DragPreviewTest, AModOfSeveralPartsShowsEachPartAtItsSavedOffsetUnlessSwitchedOff) {
  // The parts list starts with the root's own body, followed by Arm and Leg. The mod's textures,
  // offsets and properties below use the same indices 0, 1 and 2.
  Templates::Register("DragTest.Trio", [](GameObject& root) {
    root.AddComponent<SpriteRenderer>()->sprite = Square();
    auto* main = root.AddComponent<PhysicalBehaviour>();
    auto* modular = root.AddComponent<ModularObject>();
    modular->parts = {main};
    for (const char* name : {"Arm", "Leg"}) {
      GameObject* part = GameObject::Create(name, root.transform());
      // Both limbs start at (5, 5), so a part that has moved to its saved offset can be told from
      // one that stayed in place.
      part->transform()->SetLocalPosition({5, 5, 0});
      part->transform()->SetLocalScale({3, 3, 1});
      part->AddComponent<SpriteRenderer>()->sprite = Square();
      modular->parts.push_back(part->AddComponent<PhysicalBehaviour>());
    }
    main->modularObject = modular;
  });
  DragCell* cell = LooseCell();
  cell->isMod = true;
  cell->modTemplate = Templates::Get("DragTest.Trio");
  cell->modItemData.textures.resize(3);
  cell->modItemData.childOffsets = {{0, 0}, {1, 2}};  // none saved for the leg
  cell->modItemData.properties.resize(3);
  // Index 2 is the leg. Its preview is still built, but it has to be inactive.
  cell->modItemData.properties[2].enabled = false;
  Begin(cell);
  Transform* root = cell->spawnedPreview.get();
  ASSERT_NE(root, nullptr);
  // The preview root draws nothing itself. The main body becomes child 0 beside the limbs, which
  // gives three children and puts the arm at 1 and the leg at 2.
  EXPECT_EQ(root->GetComponent<SpriteRenderer>()->sprite, nullptr);
  ASSERT_EQ(root->childCount(), 3);
  Transform* arm = root->GetChild(1);
  Transform* leg = root->GetChild(2);
  EXPECT_EQ(arm->localPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(arm->localScale(), (Vec3{3, 3, 1}));
  EXPECT_EQ(leg->localPosition(), (Vec3{5, 5, 0})) << "its own place when no offset was saved";
  EXPECT_FALSE(leg->gameObject()->activeSelf());
  EXPECT_EQ(arm->GetComponent<SpriteRenderer>()->sortingOrder, 50);
  EndOverWorld(cell);
}

}  // namespace
}  // namespace game
