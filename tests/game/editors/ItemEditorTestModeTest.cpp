/*
 * Takes the item editor into test mode and out again. A test selects a template, changes
 * currentTarget or its colliders, calls SetTestMode(true) and then looks at the item that turned
 * up in ActionManager's allObjects. Leaving the mode has to empty that list, show the editing part
 * again and restore the camera. The template must be selected first, because currentTarget is what
 * the tests edit.
 */
#include <gtest/gtest.h>

#include "engine/object/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "game/core/ActionManager.h"
#include "game/living/SharpBehaviour.h"
#include "game/tools/CameraMovement.h"
#include "tests/game/editors/ItemEditorFixture.h"

using namespace engine;

namespace game::testing {
namespace {

class ItemEditorTestModeTest : public ItemEditorFixture {
 protected:
  void SetUp() override {
    ItemEditorFixture::SetUp();
    BuildEditor();
  }
  // The test item: the one object registered with the world.
  GameObject* TestItem() {
    // Gives null for an empty list and for a reference whose object is already gone, so a test can
    // assert on the result.
    auto& all = ActionManager::Instance()->allObjects;
    return all.empty() || !all.back() ? nullptr : all.back().get();
  }
};

TEST_F(ItemEditorTestModeTest, ADisabledSinglePartIsBuiltAndSwitchedOff) {
  editor->SelectTemplate(crate);
  editor->currentTarget->properties.enabled = false;
  editor->currentTarget->properties.mass = 7;
  editor->SetTestMode(true);
  GameObject* item = TestItem();
  ASSERT_TRUE(item);
  EXPECT_FLOAT_EQ(item->GetComponent<Rigidbody2D>()->mass(), 7.0f);
  // The mass is already in place when SetTestMode returns, while the active flag is read only
  // after a frame has passed.
  StepFrames(1);
  EXPECT_FALSE(item->activeSelf());
  EXPECT_FALSE(editor->currentTarget->gameObject()->activeSelf()) << "the editing part hides while testing";
}

TEST_F(ItemEditorTestModeTest, TheBladeColliderBecomesTheBladeAndTheRestHandles) {
  editor->SelectTemplate(knife);
  // The Blade box has to come back as bladeCollider and the Default circle as the single handle.
  editor->LoadColliders(*editor->currentTarget,
                        {false, {{{1, 0.2f}, {0.5f, 0}, ColliderRole::Blade}}, {{0.2f, {-0.4f, 0}, ColliderRole::Default}}, {}});
  editor->SetTestMode(true);
  auto* sharp = TestItem()->GetComponent<SharpBehaviour>();
  ASSERT_TRUE(sharp);
  auto* blade = dynamic_cast<BoxCollider2D*>(sharp->bladeCollider.get());
  ASSERT_TRUE(blade);
  EXPECT_EQ(blade->size(), (Vec2{1, 0.2f}));
  ASSERT_EQ(sharp->handleColliders.size(), 1u);
  EXPECT_TRUE(dynamic_cast<CircleCollider2D*>(sharp->handleColliders[0].get()));
  editor->SetTestMode(false);

  // Second pass without loaded colliders: the knife still gets its SharpBehaviour, but
  // bladeCollider stays null.
  editor->ResetParameters();
  editor->SelectTemplate(knife);
  editor->SetTestMode(true);
  GameObject* generated = TestItem();
  EXPECT_TRUE(generated->GetComponent<PolygonCollider2D>()) << "a collider from the outline";
  EXPECT_FALSE(generated->GetComponent<SharpBehaviour>()->bladeCollider);
}

TEST_F(ItemEditorTestModeTest, LeavingClearsTheWorldAndPutsTheCameraBack) {
  Camera* view = CameraMovement::mainCamera.get();
  ASSERT_TRUE(view);
  view->transform()->SetPosition({1, 2, -10});
  view->orthographicSize = 6;
  editor->SelectTemplate(crate);
  editor->SetTestMode(true);
  Ref<GameObject> item = TestItem();
  SpawnProp({3, 3});
  ActionManager::AddObject(SpawnProp({5, 3})->gameObject());
  // Moved away from the values held on entry, so the checks below pass only if leaving puts them
  // back.
  view->transform()->SetPosition({9, 9, -10});
  view->orthographicSize = 20;
  editor->SetTestMode(false);
  StepFrames(1);
  EXPECT_FALSE(item);
  EXPECT_TRUE(ActionManager::Instance()->allObjects.empty());
  EXPECT_EQ(view->transform()->position(), (Vec3{1, 2, -10}));
  EXPECT_FLOAT_EQ(view->orthographicSize, 6.0f);
  EXPECT_TRUE(editor->currentTarget->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game::testing
