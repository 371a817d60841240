/*
 * Drives the map editor scene through gtest, partly by calling its methods and input callbacks
 * directly and partly with injected mouse, text and key events. The fixture loads the scene for
 * each test and keeps the editor singleton; its helpers turn world points into pointer events and
 * step frames so that the scene can react. Most cases work on the selected element, because
 * spawning selects and the collider, texture and copy calls then act on that selection. Saving
 * tests send a map through the loader and a second scene load, while the mode tests enter test or
 * build mode and check what is restored on leaving.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "content/scenes/MapEditorScene.h"
#include "content/scenes/SandboxScene.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/InputField.h"
#include "game/core/DialogueManager.h"
#include "game/editors/BoxColliderEditorHandle.h"
#include "game/editors/CameraVisualizer.h"
#include "game/editors/CustomMapLoader.h"
#include "game/editors/MapEditor.h"
#include "game/editors/MapEditorPropsManager.h"
#include "game/editors/MapElement.h"
#include "game/editors/MapSaving.h"
#include "game/editors/MoveToolManager.h"
#include "game/editors/MoveToolPoint.h"
#include "game/editors/PolygonColliderEditor.h"
#include "game/editors/PolygonHandle.h"
#include "game/core/PhysicalBehaviour.h"
#include "engine/object/Templates.h"
#include "game/scene/AutosaveManager.h"
#include "game/scene/ItemCatalogue.h"
#include "game/shell/MenuManager.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/DragTool.h"
#include "game/tools/ItemCell.h"
#include "game/tools/SelectingManager.h"
#include "tests/content/scenes/HeadlessScreen.h"

namespace content {
namespace {

using engine::Vec2;
using engine::Vec3;
using game::MapEditor;
using game::MapElement;

// Kinds as SpawnMapElement takes them and as MapElementData::type stores them. They are plain
// indices, so they must stay in step with the editor's own list of kinds.
constexpr int kGround = 0;
constexpr int kWall = 1;
constexpr int kBackground = 3;

// Encodes a square of one colour. Tests give different pictures different sides, since the decoded
// width is then enough to tell which picture an element got. Both results are dereferenced
// unchecked, so the side must be one that a texture can be created with.
std::vector<uint8_t> Png(int side, engine::Color color) {
  auto texture = *engine::Texture2D::Create(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) texture->SetPixel(x, y, color);
  return *texture->EncodeToPNG();
}

// Compares x and y only. The z of an expected value is a filler, so a test that cares about depth
// has to check z itself.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
}

// The editor scene drawn headless at 1280 x 720.
class MapEditorSceneTest : public ::testing::Test {
 protected:
  // Both scenes are registered before Load asks for one by name. The drawing setup is wrapped so
  // that a fatal failure inside it ends SetUp too, instead of letting the load run without a
  // screen.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testing::StartHeadlessDrawing());
    RegisterSandboxScene();
    RegisterMapEditorScene();
    Load();
  }
  void TearDown() override { engine::Graphics::DetachFromFrameLoop(); }

  // Also called in the middle of a test to reopen the scene after a map was prepared. The editor
  // pointer is fetched anew here, and element pointers taken before the call belong to the
  // previous scene and must not be used afterwards.
  void Load() {
    ASSERT_TRUE(engine::SceneManager::LoadScene(game::MenuManager::kMapEditorScene));
    engine.StepFrames(3);
    editor = MapEditor::Instance;
    ASSERT_NE(editor, nullptr);
  }
  // Relies on spawning to select the new element: the result is read from the selection, not from
  // the spawn call. A caller that wants another element selected has to select it again
  // afterwards.
  MapElement* Spawn(int kind) {
    editor->SpawnMapElement(kind);
    engine.StepFrame();
    return editor->selectedMapElement.get();
  }
  // Keeps the camera's own z, so that only the view shifts and the depth from which it draws does
  // not.
  void PlaceCamera(Vec2 at) {
    Vec3 now = editor->cameraTransform->position();
    editor->cameraTransform->SetPosition({at.x, at.y, now.z});
  }
  // Uses the main camera as it stands at the moment of the call. After the camera moves or zooms,
  // the same world point gives another pixel, so convert right before injecting.
  static Vec2 ToScreen(Vec3 world) {
    Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // The pointer is moved before the button goes down, and both reach the same frame, so the press
  // lands on the given point and not where the pointer was last.
  void Press(Vec3 world) {
    engine::Input::InjectMouseMove(ToScreen(world));
    engine::Input::InjectMouseButton(0, true);
    engine.StepFrame();
  }
  // The button state is left alone, so this is a drag only between Press and Release.
  void DragTo(Vec3 world) {
    engine::Input::InjectMouseMove(ToScreen(world));
    engine.StepFrame();
  }
  // Lets go wherever the pointer was last put. Each Press needs one, or the button stays down for
  // the steps that follow.
  void Release() {
    engine::Input::InjectMouseButton(0, false);
    engine.StepFrame();
  }

  engine::TestEngine engine;
  MapEditor* editor = nullptr;
};

// The number in a name counts all elements, not those of one kind: the second wall is the fourth
// element and is called Wall 4, and its copy becomes Wall 5.
TEST_F(MapEditorSceneTest, SpawnedElementsAreNamedByTheirCellsAndCopiesLandFurtherOut) {
  for (int kind : {kGround, kWall, kGround}) Spawn(kind);
  Spawn(kWall);
  ASSERT_EQ(editor->spawnedElementsCells.size(), 4u);
  EXPECT_EQ(editor->spawnedElementsCells[3]->nameText->text, "Wall 4");
  EXPECT_EQ(editor->spawnedElementsCells[0]->nameText->text, "Ground 1");

  MapElement* source = editor->selectedMapElement.get();
  editor->collidersManager->AddBox(false);
  auto box = source->boxColliders.back();
  ASSERT_TRUE(box);
  // Shifts the box off its element's centre. Without the shift, a copy that merely put a fresh box
  // in the middle would pass the relative position check below.
  box->transform()->SetPosition(box->transform()->position() + Vec3{1, 0, 0});
  // Gives the copy a known landing place: 10 * 1.15 = 11.5 and 20 * 1.15 = 23.
  PlaceCamera({10, 20});
  editor->CopyElement();
  engine.StepFrame();
  MapElement* copy = editor->selectedMapElement.get();
  ASSERT_NE(copy, source);
  ExpectNear(copy->transform()->position(), {11.5f, 23, 0}, "a copy lands at 1.15 times the camera position");
  EXPECT_EQ(editor->spawnedElementsCells.back()->nameText->text, "Wall 5");
  ASSERT_EQ(copy->boxColliders.size(), 1u);
  EXPECT_NE(copy->boxColliders[0].get(), box.get()) << "the copy has colliders of its own";
  ExpectNear(copy->boxColliders[0]->transform()->position() - copy->transform()->position(), {1, 0, 0},
             "the box keeps its place relative to its element");
  // Resize handles must not be shared either, or pulling a handle of the copy would act on the
  // source.
  EXPECT_EQ(copy->resizeHandles[0]->gameObject() == source->resizeHandles[0]->gameObject(), false);
}

TEST_F(MapEditorSceneTest, HandlesResizeAroundTheOppositeCorner) {
  MapElement* element = Spawn(kGround);
  element->spriteRenderer->size = {4, 2};
  Vec3 centre = element->transform()->position();
  struct Case {
    int handle;
    Vec3 move;
    Vec2 size;
  };
  // From 4 x 2, handle 2 adds the move and gives 5 x 3, while handle 0 lies opposite and subtracts
  // it, giving 3 x 1. The last case would reach -6 x -8 and stops at 0.1 each way, yet its centre
  // still travels the full half of the move, to -5, -5.
  for (Case c : {Case{2, {1, 1, 0}, {5, 3}}, Case{0, {1, 1, 0}, {3, 1}}, Case{2, {-10, -10, 0}, {0.1f, 0.1f}}}) {
    // Every case starts from the same size and centre, so no result depends on the case before it.
    element->spriteRenderer->size = {4, 2};
    element->transform()->SetPosition(centre);
    element->StartResizing(c.handle, {0, 0, 0});
    element->Resize(c.move);
    element->StopResizing();
    EXPECT_NEAR(element->spriteRenderer->size.x, c.size.x, 1e-4f) << "handle " << c.handle;
    EXPECT_NEAR(element->spriteRenderer->size.y, c.size.y, 1e-4f) << "handle " << c.handle;
    ExpectNear(element->transform()->position(), centre + c.move * 0.5f, "the centre follows by half");
  }
  element->spriteRenderer->size = {4, 2};
  // The move is given in world space and has to be turned into the element's own axes. At 90
  // degrees a pull of 1, 0 becomes 0, -1 locally, so the width stays 4 and the height goes from 2
  // to 1.
  element->transform()->SetEulerAngles({0, 0, 90});
  element->StartResizing(2, {0, 0, 0});
  element->Resize({1, 0, 0});
  EXPECT_NEAR(element->spriteRenderer->size.x, 4, 1e-4f) << "turned a quarter, a sideways pull changes the height";
  EXPECT_NEAR(element->spriteRenderer->size.y, 1, 1e-4f);

  element->transform()->SetEulerAngles({0, 0, 0});
  // Mode 1 is the stretched one, where resizing works on the local scale and not on the sprite
  // size. Going to mode 0 and back proves that the 2 x 3 scale is remembered across the switch.
  element->SetDrawMode(1);
  element->transform()->SetLocalScale({2, 3, 0});
  element->SetDrawMode(0);
  element->SetDrawMode(1);
  EXPECT_EQ(element->transform()->localScale().x, 2) << "stretching again restores the last stretched scale";
  EXPECT_EQ(element->transform()->localScale().y, 3);
  element->StartResizing(2, {0, 0, 0});
  element->Resize({-100, -100, 0});
  EXPECT_NEAR(element->transform()->localScale().x, 0.1f, 1e-4f) << "a stretched element keeps a tenth of its sprite";
}

TEST_F(MapEditorSceneTest, ZoomAndBoundsInputsKeepTheirLimits) {
  // Sets the upper limit without firing the field's handler. SetStartZoom then reads that limit
  // from the field: 1 is raised to 2, and 90 is lowered to 80.
  editor->zoomInputField->SetTextWithoutNotify("80");
  editor->SetStartZoom("1");
  EXPECT_EQ(editor->startZoomInputField->text(), "2");
  editor->SetStartZoom("90");
  EXPECT_EQ(editor->startZoomInputField->text(), "80");
  editor->SetMaxZoom("250");
  EXPECT_EQ(editor->zoomInputField->text(), "200");
  EXPECT_TRUE(editor->zoomWarning->activeSelf());
  // Steps a little beyond the 3 seconds, so the check does not hinge on the exact frame at which
  // the warning is hidden.
  engine.StepSeconds(3.2);
  EXPECT_FALSE(editor->zoomWarning->activeSelf()) << "the warning goes after 3 s";
  editor->SetStartZoom("lots");
  EXPECT_EQ(editor->startZoomInputField->text(), "80") << "text that is no number is ignored";

  engine::Camera::main()->SetAspect(2);
  // The index order is left, bottom, right, top. At aspect 2 a width of 100 needs an orthographic
  // size of at least 25, so the expected 55 shows the bounds with room around them.
  const char* bounds[4] = {"-50", "-20", "50", "20"};
  for (int i = 0; i < 4; ++i) editor->UpdateBounds(bounds[i], i);
  EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize, 55);
  ExpectNear(engine::Camera::main()->transform()->position(), {0, 0, 0}, "centred on the bounds");
  EXPECT_EQ(editor->borderLineRenderer->positionCount(), 5);
  ExpectNear(editor->borderLineRenderer->GetPosition(1), {-50, 20, 0}, "the border's second point is upper-left");
}

TEST_F(MapEditorSceneTest, ANumberTypedBesideTheScaleSliderMovesItAndResizesTheElement) {
  MapElement* wall = Spawn(kWall);
  ASSERT_NE(wall, nullptr);
  // The number beside the slider is found by its object name, so renaming that object in the scene
  // breaks this test.
  engine::GameObject* shown = engine::GameObject::Find("Pixels per unit Value");
  ASSERT_NE(shown, nullptr);
  auto* field = shown->GetComponent<engine::InputField>();
  ASSERT_TRUE(field && shown->activeInHierarchy());
  // Must be read before typing, since the resize overwrites originalWidth.
  float width = wall->originalWidth;
  auto corners = shown->GetComponent<engine::RectTransform>()->GetWorldCorners();
  // Corners 0 and 2 are diagonal, so their mean is the middle of the field. The corners serve
  // directly as pointer coordinates, without going through the camera.
  engine::Input::InjectMouseMove({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
  engine::Input::InjectMouseButton(0, true);
  engine.StepFrame();
  engine::Input::InjectMouseButton(0, false);
  engine.StepFrame();
  int before = static_cast<int>(std::lround(editor->pixelsPerUnitSlider->value()));
  // Picks a number well away from the current one: 100 would become 50, and 40 would become 80. A
  // change by a factor of two cannot be hidden by the 5 % tolerance on the width.
  int typed = before > 60 ? before / 2 : before * 2;
  engine::Input::InjectText(std::to_string(typed));
  engine.StepFrame();
  // Return commits the typed text. The key is released in a frame of its own so that it does not
  // stay held.
  engine::Input::InjectKey(engine::KeyCode::Return, true);
  engine.StepFrame();
  engine::Input::InjectKey(engine::KeyCode::Return, false);
  engine.StepFrame();
  EXPECT_FLOAT_EQ(editor->pixelsPerUnitSlider->value(), static_cast<float>(typed)) << "the slider follows the typed number";
  EXPECT_EQ(field->text(), std::to_string(typed));
  // Fewer pixels per unit make a larger element: going from 100 to 50 doubles the width.
  float expected = width * static_cast<float>(before) / static_cast<float>(typed);
  EXPECT_NEAR(wall->originalWidth, expected, expected * 0.05f) << "the width goes with one over the pixels per unit";
}

TEST_F(MapEditorSceneTest, ThePointerDragsElementsButNotBackgroundsOrThroughAHiddenPanel) {
  MapElement* wall = Spawn(kWall);
  // With nothing selected, the press itself has to pick the wall up before the drag can move it.
  editor->DeselectElement();
  Vec3 start = wall->transform()->position();
  Press(start);
  DragTo(start + Vec3{2, 1, 0});
  Release();
  ExpectNear(wall->transform()->position(), start + Vec3{2, 1, 0}, "dragged with the pointer");
  EXPECT_FALSE(game::CameraMovement::isMovementBlocked) << "the camera is free again";

  MapElement* back = Spawn(kBackground);
  back->transform()->SetPosition({20, 0, 0});
  // Spawning the background selected it, so the wall is selected again. Otherwise the check after
  // the click could not tell a refused click from one that hit the background.
  editor->SelectMapElement(wall);
  Press({20, 0, 0});
  Release();
  EXPECT_EQ(editor->selectedMapElement.get(), wall) << "a background element is out of the pointer's reach";

  // Hiding the panel has to stop pointer work on elements, although the wall is still active and
  // selected.
  editor->enviromentPanel->SetActive(false);
  Vec3 at = wall->transform()->position();
  Press(at);
  DragTo(at + Vec3{3, 0, 0});
  Release();
  ExpectNear(wall->transform()->position(), at, "nothing moves while the panel is hidden");
}

TEST_F(MapEditorSceneTest, ColliderHandlesShapeBoxesAndPolygons) {
  MapElement* wall = Spawn(kWall);
  engine::BoxCollider2D* box = editor->collidersManager->AddBox(false);
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(wall->isAutoGenerateColliders) << "a hand-made collider switches the automatic one off";
  EXPECT_FALSE(editor->autoGenerationToggle->isOn());
  box->SetSize({2, 2});
  box->SetOffset({0, 0});
  // Child 2 of the box is the corner handle that grows it towards positive x and y. Dragging by 1,
  // 0.5 turns 2 x 2 into 3 x 2.5 and moves the offset by half, to 0.5, 0.25, which leaves the
  // opposite corner in place.
  auto* corner = box->transform()->GetChild(2)->gameObject()->GetComponent<game::BoxColliderEditorHandle>();
  corner->OnPointerPress({0, 0, 0});
  corner->OnPointerDrag({1, 0.5f, 0});
  corner->OnPointerRelease();
  EXPECT_NEAR(box->size().x, 3, 1e-4f);
  EXPECT_NEAR(box->size().y, 2.5f, 1e-4f);
  EXPECT_NEAR(box->offset().x, 0.5f, 1e-4f);
  EXPECT_NEAR(box->offset().y, 0.25f, 1e-4f);
  corner->OnPointerPress({0, 0, 0});
  // Continues from the 3 x 2.5 box: the width 3 - 10 is held at 0.1, while the offset goes the
  // whole half way, 0.5 - 5 = -4.5.
  corner->OnPointerDrag({-10, -10, 0});
  EXPECT_NEAR(box->size().x, 0.1f, 1e-4f) << "no smaller than 0.1";
  EXPECT_NEAR(box->offset().x, -4.5f, 1e-4f) << "the offset still follows by half";
  corner->OnPointerRelease();

  engine::PolygonCollider2D* polygon = editor->collidersManager->AddPolygon();
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->points().size(), 4u) << "a new polygon takes its template's four corners";
  auto* shaper = polygon->gameObject()->GetComponent<game::PolygonColliderEditor>();
  polygon->SetPoints({{0, 0}, {1, 0}, {2, 1}, {2, 2}, {1, 3}, {0, 2}});
  // The points were set behind the editor's back, so the handles have to be rebuilt from the
  // collider before the pointer can find an edge of the new shape.
  shaper->AlignWithExistingCollider();
  // The middle of the edge from point 3 at 2, 2 to point 4 at 1, 3. Pressing an edge there inserts
  // a point between its two ends.
  Vec3 middle = polygon->transform()->TransformPoint({1.5f, 2.5f, 0});
  Press(middle);
  ASSERT_EQ(polygon->points().size(), 7u);
  int dragging = 0;
  std::vector<int> indices;
  // Has to run while the button is still down, because it looks for the handle being dragged.
  for (auto& handle : shaper->handles) {
    auto* point = handle->gameObject()->GetComponent<game::PolygonHandle>();
    indices.push_back(point->pointIndex);
    if (point->isDragging) dragging = point->pointIndex;
  }
  Release();
  EXPECT_EQ(dragging, 4) << "the new point is number 4 and already dragging";
  // The handle list is in order of creation, not of index. The former points 4 and 5 were
  // renumbered to 5 and 6, and the new handle with index 4 was appended last.
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 5, 6, 4}));
}

TEST_F(MapEditorSceneTest, TheGizmoMovesAlongItsAxisAndHoldsTheTools) {
  auto props = game::MapEditorPropsManager::Instance;
  ASSERT_FALSE(props->items.empty());
  MapElement* prop = props->SpawnProp(props->items[0]);
  engine.StepFrame();
  game::MoveToolManager* gizmo = game::MoveToolManager::Instance;
  ASSERT_TRUE(gizmo->gameObject()->activeSelf()) << "a selected prop takes the gizmo";
  game::MoveToolPoint* xAxis = nullptr;
  for (auto* point : gizmo->gameObject()->GetComponentsInChildren<game::MoveToolPoint>())
    if (point->axis == game::MoveToolPoint::kX) xAxis = point;
  ASSERT_NE(xAxis, nullptr);
  prop->transform()->SetPosition({1, 2, 5});
  xAxis->OnPointerPress({1, 2, 0});
  EXPECT_FALSE(game::DragTool::Instance->canDrag);
  EXPECT_FALSE(game::SelectingManager::canWork);
  // The pointer travels in both directions, but only x may follow, from 1 to 4. Depth is not
  // preserved: the prop was put at z 5 and ends at -3.
  xAxis->OnPointerDrag({4, 9, 0});
  xAxis->OnPointerRelease();
  EXPECT_EQ(prop->transform()->position().x, 4);
  EXPECT_EQ(prop->transform()->position().y, 2) << "the x handle keeps y exactly";
  EXPECT_EQ(prop->transform()->position().z, -3);
  EXPECT_TRUE(game::DragTool::Instance->canDrag);
  EXPECT_TRUE(game::SelectingManager::canWork);

  editor->DeleteCell();
  // Gives the deletion a frame to take effect before the gizmo and the prop list are checked.
  engine.StepFrame();
  EXPECT_FALSE(gizmo->gameObject()->activeSelf()) << "the gizmo goes with its prop";
  EXPECT_TRUE(props->spawnedProps.empty());
}

TEST_F(MapEditorSceneTest, TheCameraFrameFollowsTheStartZoom) {
  engine::Camera::main()->SetAspect(1.6f);
  editor->startZoomInputField->SetTextWithoutNotify("10");
  editor->zoomInputField->SetTextWithoutNotify("20");
  auto* frame = editor->cameraVisualizer->gameObject()->GetComponent<game::CameraVisualizer>();
  editor->SetCameraPosX("3");
  editor->SetCameraPosY("4");
  // The orthographic size is half the visible height, so a start zoom of 10 gives a height of 20
  // and, at aspect 1.6, a width of 32. The half extents 16 and 10 return in the corners below.
  EXPECT_NEAR(frame->clickCollider->size().x, 32, 1e-4f);
  EXPECT_NEAR(frame->clickCollider->size().y, 20, 1e-4f);
  ExpectNear(frame->currentZoomCorners[0], {3 - 16, 4 + 10, 0}, "the outline starts upper-left");
  ExpectNear(frame->currentZoomCorners[1], {3 + 16, 4 + 10, 0}, "and runs clockwise");
  frame->OnPointerPress({3, 4, 0});
  frame->OnPointerDrag({5, 4, 0});
  frame->OnPointerRelease();
  EXPECT_EQ(editor->cameraPositionXInput->text(), "5") << "the inputs follow the drag";
  editor->startZoomInputField->SetTextWithoutNotify("wide");
  // Called by hand because the text was set without notifying, so nothing else would redraw the
  // frame.
  frame->UpdateBounds();
  EXPECT_EQ(frame->clickCollider->size().x, 0) << "a start zoom that is no number gives an empty frame";
}

TEST_F(MapEditorSceneTest, ASavedMapOpensAgainAsItWas) {
  // Clears the maps folder so that the file read back below can only come from this save.
  std::filesystem::remove_all(game::MapSaving::path());
  MapElement* first = Spawn(kGround);
  first->transform()->SetPosition({-3, 1, 0});
  std::string red = (std::filesystem::temp_directory_path() / "brellow-red.png").string();
  ASSERT_TRUE(engine::Files::WriteBytes(red, Png(8, {1, 0, 0, 1})));
  editor->ProcessTexture(red);
  MapElement* second = Spawn(kWall);
  // Loads the same file for a second element, which is what lets the save store one picture and
  // have both elements refer to it by id 0.
  editor->ProcessTexture(red);
  second->isAutoGenerateColliders = false;
  engine::BoxCollider2D* box = editor->collidersManager->AddBox(false);
  box->SetSize({2, 1});
  Spawn(kWall);
  // Loading a file that does not exist must leave the wall unchanged, so it is saved with texture
  // id -1 and no bytes.
  editor->ProcessTexture((std::filesystem::temp_directory_path() / "missing.png").string());
  auto props = game::MapEditorPropsManager::Instance;
  MapElement* prop = props->SpawnProp(props->items[0]);
  props->ToggleFlipped(true);
  // An alpha with three decimals shows the rounding on save: 0.125 is stored as 0.12.
  prop->spriteRenderer->color = {1, 1, 1, 0.125f};
  editor->nameInputField->SetTextWithoutNotify("");
  editor->SaveMap();
  engine.StepFrame();

  auto text = engine::Files::ReadText(game::MapSaving::path() + "Untitled.bmap");
  ASSERT_TRUE(text) << "an empty name saves as Untitled";
  auto map = game::MapSaving::ReadMap(*text);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->name, "Untitled");
  EXPECT_EQ(game::DialogueManager::Instance->informationText->text, "Untitled successfully saved");
  ASSERT_EQ(map->elements.size(), 3u);
  EXPECT_EQ(map->textures.size(), 1u) << "one picture shared by two elements is stored once";
  EXPECT_EQ(map->elements[0].textureId, 0);
  EXPECT_EQ(map->elements[1].textureId, 0);
  EXPECT_EQ(map->elements[2].textureId, -1) << "a picture never changed keeps the kind's";
  EXPECT_TRUE(map->elements[2].texture.bytes.empty());
  ASSERT_EQ(map->elements[1].boxColliders.size(), 1u);
  EXPECT_EQ(map->elements[1].boxColliders[0].size.x, 2);
  ASSERT_EQ(map->props.size(), 1u);
  EXPECT_TRUE(map->props[0].flipped);
  EXPECT_FLOAT_EQ(map->props[0].alpha, 0.12f);
  EXPECT_FALSE(map->thumbnailBase64.empty()) << "without a picked thumbnail one is made";

  // The order matters: the map is handed over first, and the scene picks it up while loading.
  // Loading first would open an editor without it.
  game::CustomMapLoader::PrepareEdit(*map);
  Load();
  engine.StepFrame();
  ASSERT_EQ(editor->spawnedElementsCells.size(), 3u);
  // Cells come back in the order in which the elements were saved, so index 1 is again the wall
  // with the hand-made box.
  MapElement* opened = editor->spawnedElementsCells[1]->pinnedMapElement.get();
  ASSERT_EQ(opened->boxColliders.size(), 1u);
  EXPECT_FALSE(opened->boxColliders[0]->gameObject()->activeSelf()) << "collider previews wait for a selection";
  EXPECT_TRUE(opened->isTextureChanged);
  EXPECT_FALSE(opened->cachedTextureId.empty());
  ExpectNear(editor->spawnedElementsCells[0]->pinnedMapElement->transform()->position(), {-3, 1, 0}, "placed again");
  ASSERT_EQ(game::MapEditorPropsManager::Instance->spawnedProps.size(), 1u);
  MapElement* flipped = game::MapEditorPropsManager::Instance->spawnedProps[0].get();
  EXPECT_TRUE(flipped->prop->isFlipped);
  // A flip is shown as a negative x scale, so code that reads the width from the scale has to take
  // its absolute value.
  EXPECT_LT(flipped->transform()->localScale().x, 0);
  EXPECT_EQ(editor->nameInputField->text(), "Untitled");
}

TEST_F(MapEditorSceneTest, InlinePicturesOfAnOlderMapStayInlineBesideNewOnes) {
  game::MapData older;
  older.name = "Older";
  for (int i = 0; i < 2; ++i) {
    game::MapElementData element;
    element.type = kWall;
    element.position = {static_cast<float>(4 * i), 0};
    element.spriteSize = {3, 1};
    element.stretched = false;
    // Each element carries its own picture bytes and the map's texture table stays empty. 4 pixels
    // at 4 pixels per unit make a picture one unit wide.
    element.texture.bytes = Png(4, {0, 0, 1, 1});
    element.texture.pixelsPerUnit = 4;
    older.elements.push_back(element);
  }
  game::CustomMapLoader::PrepareEdit(older);
  Load();
  engine.StepFrame();
  ASSERT_EQ(editor->spawnedElementsCells.size(), 2u);
  std::string green = (std::filesystem::temp_directory_path() / "brellow-green.png").string();
  ASSERT_TRUE(engine::Files::WriteBytes(green, Png(8, {0, 1, 0, 1})));
  editor->SelectMapElement(editor->spawnedElementsCells[1]->pinnedMapElement.get());
  editor->ProcessTexture(green);
  game::MapData saved = game::CustomMapLoader::CollectDataFromEditor();
  ASSERT_EQ(saved.elements.size(), 2u);
  EXPECT_FALSE(saved.elements[0].texture.bytes.empty()) << "the older picture stays inline";
  // Both elements end up with id 0, but it means something only for the second. Reading has to
  // prefer inline bytes over the table, or the first would show the 8 pixel picture at table entry
  // 0 instead of its own 4 pixel one.
  EXPECT_EQ(saved.elements[0].textureId, 0);
  EXPECT_EQ(saved.elements[0].texture.pixelsPerUnit, 4);
  EXPECT_TRUE(saved.elements[1].texture.bytes.empty()) << "the new picture goes into the table";
  ASSERT_EQ(saved.textures.size(), 1u);
  auto first = game::MapSaving::ReadElementPicture(saved, saved.elements[0]);
  auto second = game::MapSaving::ReadElementPicture(saved, saved.elements[1]);
  ASSERT_TRUE(first && *first && second && *second);
  EXPECT_EQ((*first)->width(), 4) << "each element still shows its own picture";
  EXPECT_EQ((*second)->width(), 8);
}

TEST_F(MapEditorSceneTest, TestModeBuildsTheMapAndPutsTheEditorBack) {
  Spawn(kGround);
  engine::Camera* camera = engine::Camera::main();
  // Camera position, zoom and zoom limit are set or noted before entering, with values that differ
  // from the map's own 6 and 30, so that a missing restore shows up.
  PlaceCamera({4, 5});
  camera->orthographicSize = 9;
  float largest = game::CameraMovement::Instance->zoomMaxOrtho;
  editor->startZoomInputField->SetTextWithoutNotify("6");
  editor->zoomInputField->SetTextWithoutNotify("30");
  editor->SetTestMode(true);
  engine.StepFrame();
  ASSERT_EQ(editor->spawnedTestModeObjects.size(), 1u);
  EXPECT_FALSE(editor->spawnedElementsCells[0]->pinnedMapElement->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(camera->orthographicSize, 6) << "the map starts at its own zoom";
  EXPECT_TRUE(editor->turnOffTestModeButton->activeSelf());
  EXPECT_FALSE(editor->enviromentPanel->activeSelf()) << "editing is hidden";
  EXPECT_FALSE(editor->cameraVisualizer->gameObject()->activeSelf()) << "and so is the camera frame";
  auto* frame = editor->cameraVisualizer->gameObject()->GetComponent<game::CameraVisualizer>();
  EXPECT_FALSE(frame->maxZoomLineRenderer->gameObject()->activeInHierarchy());
  // A Ref turns false once its object is destroyed, which a raw pointer could not show after test
  // mode ends.
  engine::Ref<engine::GameObject> built = editor->spawnedTestModeObjects[0];

  editor->SetTestMode(false);
  engine.StepFrame();
  EXPECT_FALSE(built) << "what test mode built is gone";
  EXPECT_FLOAT_EQ(camera->orthographicSize, 9);
  EXPECT_FLOAT_EQ(game::CameraMovement::Instance->zoomMaxOrtho, largest);
  ExpectNear(camera->transform()->position(), {4, 5, 0}, "the camera is back");
  EXPECT_TRUE(editor->spawnedElementsCells[0]->pinnedMapElement->gameObject()->activeSelf());
  EXPECT_TRUE(editor->enviromentPanel->activeSelf());

  editor->SetBuildMode(true);
  EXPECT_TRUE(editor->IsBuildMode());
  EXPECT_FALSE(editor->turnOffTestModeButton->activeSelf()) << "build mode is left only by applying or dropping";
  // Passing false drops what was built, and passing true captures it into the contraption.
  editor->ApplyBuildMode(false);
  EXPECT_FALSE(editor->IsBuildMode());
}

TEST_F(MapEditorSceneTest, BuildModeCapturesTheContraptionAndShowsItsPreview) {
  editor->SetBuildMode(true);
  engine.StepFrame();
  game::ItemData::Ptr crate = game::MapEditorPropsManager::Instance->items.front();
  engine::Ref<engine::GameObject> made = engine::Instantiate(crate->prefab, {2, 3, 0}, engine::Quaternion::identity());
  ASSERT_TRUE(made);
  // Instantiating the prefab directly leaves out whatever a normal spawn does to mark the object,
  // so the id is set here. The contraption is recorded as a list of these ids.
  if (auto* body = made->GetComponent<game::PhysicalBehaviour>()) body->itemID = crate->itemId;
  engine.StepFrame();
  editor->ApplyBuildMode(true);
  engine.StepFrame();
  EXPECT_FALSE(editor->IsBuildMode());
  EXPECT_EQ(editor->currentContraption.objectsIDs, (std::vector<int32_t>{crate->itemId}));
  EXPECT_FALSE(made) << "what was built is taken into the contraption";
  ASSERT_TRUE(editor->contraptionPreview);
  EXPECT_TRUE(editor->contraptionPreview->activeSelf());
  EXPECT_FALSE(game::AutosaveManager::Instance()->enabled()) << "the editor makes no autosaves";
  EXPECT_EQ(game::CustomMapLoader::CollectDataFromEditor().contraptionData.objectsIDs.size(), 1u);
}

TEST_F(MapEditorSceneTest, ABrokenMapInTestModeCanStillBeLeft) {
  Spawn(kGround);
  // No element kind has this id, so building the map for test mode fails and brings up the
  // dialogue.
  editor->spawnedElementsCells[0]->pinnedMapElement->mapElementID = 99;
  editor->SetTestMode(true);
  engine.StepFrame();
  EXPECT_EQ(game::DialogueManager::Instance->buttonsText[0]->text, "Save log") << "the corrupted-map dialogue";
  EXPECT_TRUE(editor->turnOffTestModeButton->activeSelf()) << "the way back stays open";
  editor->SetTestMode(false);
  engine.StepFrame();
  EXPECT_TRUE(editor->enviromentPanel->activeSelf());
  // Leaving has to set time running at normal speed again, even after a failed start.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace content

namespace content {
namespace {

// The Props page offers each item with its picture and its whole name.
TEST_F(MapEditorSceneTest, ThePropButtonsShowPicturesAndWholeNames) {
  auto* props = game::MapEditorPropsManager::Instance;
  ASSERT_NE(props, nullptr);
  int buttons = 0;
  for (int i = 0; i < props->container->childCount(); ++i) {
    auto* cell = props->container->GetChild(i)->GetComponent<game::ItemCell>();
    // Children that are no item cells, or are inactive, are passed over, so they neither fail the
    // checks nor count as buttons.
    if (!cell || !cell->gameObject()->activeSelf()) continue;
    ++buttons;
    EXPECT_NE(cell->image->sprite, nullptr) << cell->nameText->text;
    EXPECT_GT(cell->image->color.a, 0.9f) << cell->nameText->text << " shows its picture";
    const engine::TextLayout& layout = cell->nameText->layout();
    // A name that was cut off would have more lines laid out than visible. The width check below
    // allows half a unit for rounding.
    EXPECT_EQ(layout.visibleLines, layout.lineCount) << cell->nameText->text;
    EXPECT_LE(layout.size.x, cell->nameText->rectTransform()->rect().width + 0.5f) << cell->nameText->text;
  }
  // One visible button per item. This also catches a container whose cells were all skipped, where
  // the checks in the loop would never have run.
  EXPECT_EQ(buttons, static_cast<int>(props->items.size()));
}

// Leaving right after a save loses nothing, so it asks nothing; a change after the save
// brings the question back.
TEST_F(MapEditorSceneTest, LeavingRightAfterASaveDoesNotWarn) {
  bool left = false;
  // The callback holds a reference to a local, so it must not be called once this test has
  // returned.
  editor->onExitEditing = [&left] { left = true; };
  Spawn(kGround)->transform()->SetPosition({2, 1, 0});
  editor->nameInputField->SetTextWithoutNotify("Kept");
  editor->SaveMap();
  engine.StepSeconds(0.5);
  // Closes the message about the successful save, so that the dialogue text read at the end comes
  // from the exit question.
  game::DialogueManager::Instance->CloseDialogue();
  engine.StepSeconds(0.5);
  editor->ExitConfirmation();
  EXPECT_TRUE(left) << "nothing unsaved";

  left = false;
  // Moves the element through its transform and calls no editor method, so ExitConfirmation has to
  // notice by itself that the map differs from what was saved.
  editor->selectedMapElement->transform()->SetPosition({5, 1, 0});
  editor->ExitConfirmation();
  EXPECT_FALSE(left);
  EXPECT_NE(game::DialogueManager::Instance->informationText->text.find("You will lose unsaved changes"),
            std::string::npos);
}

}  // namespace
}  // namespace content
