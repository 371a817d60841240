/*
 * Drives three kinds of editing handle by calling their pointer methods directly or by activating
 * them. A BoxEditor turns a drag into a new box size, a PolygonEditor turns button positions into
 * collider points, and a MovableElement puts the item editor's gizmo on itself. The first two are
 * set up on inactive objects, so their fields are filled in before they are switched on.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/testing/TestEngine.h"
#include "game/editors/BoxEditor.h"
#include "game/editors/ItemEditor.h"
#include "game/editors/MovableElement.h"
#include "game/editors/MoveToolManager.h"
#include "game/editors/PolygonEditor.h"

using namespace engine;

namespace game {
namespace {

TEST(OlderEditorHandlesTest, ABoxHandlePullsOneSideAndItsMirrorFollowsOnRelease) {
  TestEngine engine;
  GameObject* boxObject = GameObject::Create("Box");
  auto* box = boxObject->AddComponent<BoxCollider2D>();
  box->SetSize({2, 2});
  GameObject* right = GameObject::Create("Right", boxObject->transform());
  right->transform()->SetLocalPosition({1, 0, -1});
  GameObject* left = GameObject::Create("Left", boxObject->transform());
  left->transform()->SetLocalPosition({-1, 0, -1});
  GameObject* top = GameObject::Create("Top", boxObject->transform());
  // Inactive until box, points and movePoints are set, so the component does not start with empty
  // fields.
  right->SetActive(false);
  auto* pull = right->AddComponent<BoxEditor>();
  pull->box = box;
  // points and movePoints go together by index: right is false, left is true and top is false, so
  // only left follows on release.
  pull->points = {right, left, top};
  pull->movePoints = {false, true, false};
  right->SetActive(true);

  pull->OnPointerPress({1, 0, 0});
  EXPECT_FALSE(left->activeSelf()) << "the other handles hide while one is held";
  // The pointer moves from x = 1 to 1.5, so the width grows by 0.5 from 2 to 2.5. The jump to y =
  // 3 has to be ignored, because this handle works along x.
  pull->OnPointerDrag({1.5f, 3, 0});
  EXPECT_NEAR(box->size().x, 2.5f, 0.02f) << "half the box across, pulled out by how far the pointer went";
  EXPECT_FLOAT_EQ(box->size().y, 2) << "only its own axis changes";
  EXPECT_FLOAT_EQ(right->transform()->localPosition().x, 1.5f);
  pull->OnPointerRelease();
  EXPECT_TRUE(left->activeSelf());
  EXPECT_FLOAT_EQ(left->transform()->localPosition().x, -1.5f) << "the mirrored handle goes opposite";
  EXPECT_FLOAT_EQ(top->transform()->localPosition().x, 0) << "a handle not marked to mirror stays";
}

TEST(OlderEditorHandlesTest, APolygonTakesItsFourButtonsAsPoints) {
  TestEngine engine;
  GameObject* go = GameObject::Create("Polygon");
  go->transform()->SetPosition({5, 0, 0});
  go->SetActive(false);
  auto* polygon = go->AddComponent<PolygonCollider2D>();
  auto* shape = go->AddComponent<PolygonEditor>();
  shape->polygonCollider = polygon;
  // Local positions. The object stands at x = 5, so the second point must come out as (-1, 2) and
  // not as its world position (4, 2).
  const Vec3 corners[4] = {{-1, -1, 0}, {-1, 2, 0}, {1, 2, 0}, {1, -1, 0}};
  for (int i = 0; i < 4; ++i) {
    GameObject* button = GameObject::Create("Button", go->transform());
    button->transform()->SetLocalPosition(corners[i]);
    shape->buttons[i] = button->transform();
  }
  go->SetActive(true);
  engine.StepFrame();
  ASSERT_EQ(polygon->points().size(), 4u);
  EXPECT_EQ(polygon->points()[1], (Vec2{-1, 2}));
}

TEST(OlderEditorHandlesTest, APressOnAMovableElementPutsTheItemEditorsGizmoOnIt) {
  TestEngine engine;
  auto* editor = GameObject::Create("Item Editor")->AddComponent<ItemEditor>();
  editor->moveToolManager = GameObject::Create("Gizmo")->AddComponent<MoveToolManager>();
  // The point is given no reference to the editor, so on a press it has to find the existing one
  // itself.
  auto* point = GameObject::Create("Grab Point")->AddComponent<MovableElement>();
  point->OnPointerPress({});
  EXPECT_EQ(editor->moveToolManager->target.get(), point->transform());
  EXPECT_TRUE(editor->moveToolManager->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game
