#include "tests/content/scenes/ItemEditorPlay.h"

#include "engine/io/Record.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/Dropdown.h"
#include "game/editors/ItemSaving.h"
#include "game/editors/PolygonColliderEditor.h"
#include "game/editors/PolygonHandle.h"

namespace content {
namespace {

using engine::Vec2;
using engine::Vec3;

class ItemEditorCollidersTest : public testing::ItemEditorPlay {};

TEST_F(ItemEditorCollidersTest, EachTemplateKindStartsOnItsOwnSpawnPage) {
  struct Case {
    const std::vector<game::ItemData::Ptr>* list;
    const char* page;
  };
  for (const Case& c : {Case{&editor->weaponTemplates, "Firearm"}, Case{&editor->meleeTemplates, "Melee"}}) {
    ASSERT_FALSE(c.list->empty()) << c.page;
    Click("New item");
    ChooseTemplate(c.list->front());
    EXPECT_EQ(editor->categoriesDropdown->captionText->text, c.page);
  }
  // The catalogue may hold no cloth yet; its page is found all the same.
  ASSERT_LT(editor->clothCategory, static_cast<int>(editor->categoriesDropdown->options.size()));
  EXPECT_EQ(editor->categoriesDropdown->options[editor->clothCategory].text, "Cloth");
  for (const auto& option : editor->categoriesDropdown->options) EXPECT_NE(option.text, "Contraption");
}

TEST_F(ItemEditorCollidersTest, AHandMadePolygonIsSavedAndComesBackEditable) {
  ASSERT_FALSE(editor->itemTemplates.empty());
  ChooseTemplate(editor->itemTemplates.front());
  LoadPicture(64, {0.8f, 0.5f, 0.2f, 1});
  Type(editor->nameField.get(), "Polygon crate");
  Click("Colliders");
  Click("+ Polygon");
  engine::Graphics::Screenshot("item_editor_collider_editor.png");
  game::EditableTarget* part = editor->currentTarget.get();
  ASSERT_EQ(part->polygonColliders.size(), 1u);
  EXPECT_FALSE(editor->autoGenerateToggle->isOn()) << "a hand-made collider switches the outline off";
  engine::PolygonCollider2D* polygon = part->polygonColliders[0].get();
  auto* shape = polygon->GetComponent<game::PolygonColliderEditor>();
  ASSERT_EQ(shape->handles.size(), 4u);
  Vec3 corner = shape->handles[2]->position();
  DragWorld(corner, corner + Vec3{0.5f, 0.25f, 0});
  Vec2 moved = polygon->points()[2];
  EXPECT_NEAR(moved.x, 1.5f, 0.05f);
  EXPECT_NEAR(moved.y, 1.25f, 0.05f);
  Click("Save");
  Answer("Ok");
  auto saved = engine::Records::FromJson<game::ModItemData>(
      *engine::Files::ReadText(game::ItemSaving::path() + "Polygon crate.bmod"));
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->colliders.size(), 1u);
  ASSERT_EQ(saved->colliders[0].polygonColliders.size(), 1u);
  EXPECT_NEAR(saved->colliders[0].polygonColliders[0].points[2].x, moved.x, 1e-4);

  Click("Close");
  Click("New item");
  EXPECT_TRUE(editor->originalTarget->polygonColliders.empty());
  EXPECT_EQ(editor->collidersManager->collidersContent->GetComponentsInChildren<engine::Button>().size(), 0u)
      << "a new item starts without the old cells";
  ASSERT_EQ(editor->spawnedModListCells.size(), 1u);
  Click("Edit", editor->spawnedModListCells[0]->gameObject());
  Click("Colliders");
  ASSERT_EQ(part->polygonColliders.size(), 1u);
  polygon = part->polygonColliders[0].get();
  EXPECT_TRUE(polygon->gameObject()->activeInHierarchy()) << "the reopened collider is shown";
  shape = polygon->GetComponent<game::PolygonColliderEditor>();
  ASSERT_EQ(shape->handles.size(), 4u);
  Vec3 handle = shape->handles[2]->position();
  Vec3 expected = polygon->transform()->TransformPoint({moved.x, moved.y, 0});
  EXPECT_NEAR(handle.x, expected.x, 1e-3);
  EXPECT_NEAR(handle.y, expected.y, 1e-3);
  DragWorld(handle, handle + Vec3{0, 0.5f, 0});
  EXPECT_NEAR(polygon->points()[2].y, moved.y + 0.5f, 0.05f) << "and editable";

  Click("Delete", editor->colliderSettings.get());
  engine.StepFrame();
  EXPECT_TRUE(part->polygonColliders.empty());
  EXPECT_EQ(Control("Delete", editor->colliderSettings.get()), nullptr) << "its cell is gone";
}

}  // namespace
}  // namespace content
