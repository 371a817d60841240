/*
 * The resize gizmo is tested by dragging its handles with the simulated pointer. SetResizable
 * gives the gizmo a target, or a common pivot when several objects are selected, and passes the
 * transform on to its handles; a handle turns pointer movement into scale within limits. While a
 * handle is held, dragging objects and moving the camera are blocked. StopResizing ends the
 * session and clears the selection, and a target that disappears hides the gizmo by itself.
 */
#include <gtest/gtest.h>

#include "ToolsFixture.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/tools/ContextActions.h"
#include "game/tools/ResizeTool.h"
#include "game/tools/Resizer.h"
#include "game/tools/SelectingManager.h"

using namespace engine;

namespace game::testing {
namespace {

// Four pixels at four pixels per unit make a square of 1 x 1 units around its centre. At scale 1 a
// box is thus one unit wide, and scales can be read as widths.
std::shared_ptr<Sprite> Square() {
  auto texture = *Texture2D::Create(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, Color::white());
  texture->Apply();
  return Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 4);
}

// The tools with the gizmo: handle 0 (with its line) at (1, 0), handle 1 at (0, 1) and
// handle 2 for both axes at (0.7, 0.7), in the gizmo's space.
class ResizeTest : public ToolsFixture {
 protected:
  void AddServices() override {
    ToolsFixture::AddServices();
    actions = tools->AddComponent<ContextActions>();
    GameObject* object = GameObject::Create("Gizmo");
    gizmo = object->AddComponent<Resizer>();
    gizmo->_camera = CameraMovement::mainCamera;
    handles[0] = AddHandle(0, {1, 0}, true);
    handles[1] = AddHandle(1, {0, 1}, true);
    handles[2] = AddHandle(2, {0.7f, 0.7f}, false);
    // The gizmo waits hidden until SetResizable shows it.
    object->SetActive(false);
    actions->resizer = gizmo;
    dragTool->resizer = gizmo;
    StepFrames(1);
  }

  ResizeTool* AddHandle(int axis, Vec2 at, bool line) {
    GameObject* handle = GameObject::Create("Handle", gizmo->transform());
    handle->transform()->SetLocalPosition({at.x, at.y, 0});
    handle->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    // A trigger takes the press without pushing the bodies around it.
    handle->GetComponent<CircleCollider2D>()->SetIsTrigger(true);
    auto* tool = handle->AddComponent<ResizeTool>();
    tool->axis = axis;
    if (line) {
      tool->lineRenderer = GameObject::Create("Line", gizmo->transform())->AddComponent<LineRenderer>();
      // The line's points are in the gizmo's space, so it moves and scales with the gizmo.
      tool->lineRenderer->useWorldSpace = false;
      tool->lineRenderer->SetPositionCount(2);
    }
    // The gizmo hands its target to the tools in this list, so a handle missing from it would have
    // nothing to resize.
    gizmo->resizeTools.push_back(tool);
    return tool;
  }

  PhysicalBehaviour* Box(Vec2 at) {
    PhysicalBehaviour* body = SpawnProp(at);
    // Static, so that gravity and contacts cannot move the box while it is measured.
    body->rb->SetBodyType(RigidbodyType2D::Static);
    body->spriteRenderer = body->gameObject()->AddComponent<SpriteRenderer>();
    body->spriteRenderer->sprite = Square();
    return body;
  }

  // Drags the handle by `by` world units and lets go.
  void DragHandle(int index, Vec2 by) {
    // Taken from the world position, because the gizmo's own scale shifts a handle away from its
    // local coordinates. The drag is split into four moves.
    Vec3 at = handles[index]->transform()->position();
    Press({at.x, at.y});
    DragTo(Vec2{at.x, at.y} + by, 4);
    Release();
  }

  ContextActions* actions = nullptr;
  Resizer* gizmo = nullptr;
  ResizeTool* handles[3] = {};
};

TEST_F(ResizeTest, TheHorizontalHandleStretchesTheWidthWithinItsLimits) {
  struct Case {
    float by;
    float width;
    bool handleFollows;
  };
  // The width grows by the distance dragged: 1 + 0.5 = 1.5. A drag of 20 would give 21 and stops
  // at 12; one of -3 would give -2 and stops at 0.1. Past a limit the handle stays where it was.
  const Case cases[] = {{0.5f, 1.5f, true}, {20.0f, 12.0f, false}, {-3.0f, 0.1f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.by);
    PhysicalBehaviour* box = Box({0, 2});
    gizmo->SetResizable(box);
    StepFrames(1);
    Vec3 rest = handles[0]->transform()->localPosition();
    Vec3 at = handles[0]->transform()->position();
    Press({at.x, at.y});
    // Both must hold while the handle is pressed, or the same pointer movement would also drag an
    // object or the camera.
    EXPECT_FALSE(dragTool->canDrag);
    EXPECT_TRUE(CameraMovement::isMovementBlocked);
    // One move, so that a drag past a limit never passes through the range.
    DragTo(Vec2{at.x, at.y} + Vec2{c.by, 0}, 1);
    EXPECT_FLOAT_EQ(box->transform()->localScale().x, c.width);
    EXPECT_FLOAT_EQ(box->transform()->localScale().y, 1.0f);
    EXPECT_EQ(handles[0]->transform()->localPosition().x != rest.x, c.handleFollows);
    Release();
    EXPECT_TRUE(dragTool->canDrag);
    EXPECT_FALSE(CameraMovement::isMovementBlocked);
    EXPECT_FLOAT_EQ(box->savedScale.x, 1.0f);
    StepSeconds(1);
    // After the release the handle returns to its resting place, which may take up to a second.
    EXPECT_NEAR((handles[0]->transform()->localPosition() - rest).magnitude(), 0.0f, 1e-5f);
    actions->StopResizing();
    // Removed immediately, as the next case puts its box in the same place.
    Object::DestroyImmediate(box->gameObject());
  }
}

TEST_F(ResizeTest, AMirroredObjectStaysMirroredAndItsHandleStaysPut) {
  PhysicalBehaviour* box = Box({0, 2});
  box->transform()->SetLocalScale({-1, 1, 0});
  gizmo->SetResizable(box);
  StepFrames(1);
  Vec3 rest = handles[0]->transform()->localPosition();
  DragHandle(0, {0.5f, 0});
  // A mirrored width is negative, so growing means going further below zero. Applying the lower
  // limit of 0.1 directly would flip the object back.
  EXPECT_LT(box->transform()->localScale().x, -1.0f);
  EXPECT_EQ(handles[0]->transform()->localPosition(), rest);
}

TEST_F(ResizeTest, TheHandleForBothAxesGrowsThemAsThePointerMovesRight) {
  PhysicalBehaviour* box = Box({0, 2});
  gizmo->SetResizable(box);
  StepFrames(1);
  // Only the horizontal movement counts for this handle: 0.5 to the right adds 0.5 to both axes.
  DragHandle(2, {0.5f, 0});
  EXPECT_NEAR(box->transform()->localScale().x, 1.5f, 1e-4f);
  EXPECT_NEAR(box->transform()->localScale().y, 1.5f, 1e-4f);
}

TEST_F(ResizeTest, ASelectionIsResizedAboutItsCentreWithoutTheIgnoredMembers) {
  PhysicalBehaviour* left = Box({-2, 2});
  PhysicalBehaviour* right = Box({2, 2});
  PhysicalBehaviour* ignored = Box({0, 4});
  ignored->isResizeIgnored = true;
  SelectingManager::selectedObjects = {left, right, ignored};
  gizmo->SetResizable(left);
  StepFrames(1);
  ASSERT_TRUE(gizmo->isResizingGroup);
  Transform* pivot = gizmo->resizingGroupTransform.get();
  // The pivot is the middle of the area covered by all three, with y halfway between 2 and 4. The
  // average of the positions would give about 2.67, so the ignored object still counts for the
  // centre although it is not attached.
  EXPECT_EQ(pivot->position(), (Vec3{0, 3, 0}));
  EXPECT_EQ(left->transform()->parent(), pivot);
  EXPECT_EQ(ignored->transform()->parent(), nullptr);
  DragHandle(2, {1, 0});
  EXPECT_NEAR(pivot->localScale().x, 2.0f, 1e-4f);
  // The pivot doubles, so a member 2 to the left of it moves to 4 to the left.
  EXPECT_NEAR(left->transform()->position().x, -4.0f, 1e-3f);
  EXPECT_EQ(ignored->transform()->lossyScale().x, 1.0f);
  // Ending it clears the selection; the members stay under the pivot.
  actions->StopResizing();
  EXPECT_TRUE(SelectingManager::selectedObjects.empty());
  EXPECT_FALSE(gizmo->isResizingGroup);
  EXPECT_EQ(left->transform()->parent(), pivot);
}

TEST_F(ResizeTest, OneSelectedObjectLeavesTheMenuObjectAlone) {
  PhysicalBehaviour* selected = Box({-2, 2});
  PhysicalBehaviour* tapped = Box({2, 2});
  // A selection of one does not make a group, so the object passed to SetResizable is used even
  // though it is not the selected one.
  SelectingManager::selectedObjects = {selected};
  gizmo->SetResizable(tapped);
  EXPECT_FALSE(gizmo->isResizingGroup);
  EXPECT_EQ(gizmo->resizable.get(), tapped);
  EXPECT_EQ(handles[0]->resizable.get(), tapped->transform());
}

TEST_F(ResizeTest, AGoneTargetHidesTheGizmoOnTheNextFrame) {
  PhysicalBehaviour* box = Box({0, 2});
  // Set by hand because the test calls the gizmo directly and not through the context menu; it
  // must be cleared along with the gizmo.
  actions->currentlyResizable = box->transform();
  gizmo->SetResizable(box);
  StepFrames(1);
  EXPECT_TRUE(gizmo->gameObject()->activeSelf());
  Object::Destroy(box->gameObject());
  // Destroy waits for the end of the frame, so the gizmo can notice the loss only in the frame
  // after.
  StepFrames(2);
  EXPECT_FALSE(gizmo->gameObject()->activeSelf());
  EXPECT_FALSE(actions->currentlyResizable);
}

TEST_F(ResizeTest, TheGizmoKeepsItsSizeOnTheScreenUnlessThatWouldMakeItTiny) {
  PhysicalBehaviour* box = Box({0, 2});
  gizmo->SetResizable(box);
  Camera()->orthographicSize = 13;
  StepFrames(1);
  EXPECT_FLOAT_EQ(gizmo->transform()->localScale().x, 2.0f);
  EXPECT_FLOAT_EQ(handles[0]->lineRenderer->widthMultiplier, 0.4f);
  // In proportion to the view, the scale would drop from 2 to 2 x 1.5 / 13, about 0.23. That is
  // too small to use, so the last scale stays.
  Camera()->orthographicSize = 1.5f;
  StepFrames(1);
  EXPECT_FLOAT_EQ(gizmo->transform()->localScale().x, 2.0f);
}

}  // namespace
}  // namespace game::testing
