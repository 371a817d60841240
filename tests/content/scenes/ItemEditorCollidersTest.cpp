/*
 * Plays the item editor as a user would, by clicks, drags and dialogue answers, and follows a
 * collider from its button to the .bmod file and back. A test picks a template or imports a mod,
 * opens the colliders panel, drags a handle, saves, and compares the file with the live collider.
 * A polygon made here is shaped through the handles of its PolygonColliderEditor, while colliders
 * from an older mod are shaped through child objects found by name. Handles are dragged in world
 * space, but points, sizes and offsets are checked in the collider's own space.
 */
#include "tests/content/scenes/ItemEditorPlay.h"

#include "engine/io/Record.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/Dropdown.h"
#include "game/editors/ItemSaving.h"
#include "game/editors/PolygonColliderEditor.h"
#include "game/editors/PolygonHandle.h"

namespace content {
namespace {

using engine::Vec2;
using engine::Vec3;

class ItemEditorCollidersTest : public testing::ItemEditorPlay {
 protected:
  // A file that does not parse records a failure yet lets the test go on with an empty mod, so
  // callers assert the list sizes before they index into them.
  static game::ModItemData Saved(const std::string& name) {
    auto saved = engine::Records::FromJson<game::ModItemData>(
        *engine::Files::ReadText(game::ItemSaving::path() + name + ".bmod"));
    EXPECT_TRUE(saved) << name;
    return saved ? *saved : game::ModItemData{};
  }
  // Returns the first match, or null when there is none. Finding an object does not mean it is
  // shown, so the side handle's activeInHierarchy is asserted separately.
  static engine::GameObject* Child(engine::Component* of, const std::string& name) {
    for (engine::Transform* t : of->GetComponentsInChildren<engine::Transform>(true))
      if (t->gameObject()->name == name) return t->gameObject();
    return nullptr;
  }
};

TEST_F(ItemEditorCollidersTest, EachTemplateKindStartsOnItsOwnSpawnPage) {
  struct Case {
    const std::vector<game::ItemData::Ptr>* list;
    const char* page;
  };
  for (const Case& c : {Case{&editor->weaponTemplates, "Firearm"}, Case{&editor->meleeTemplates, "Melee"}}) {
    ASSERT_FALSE(c.list->empty()) << c.page;
    // Starting afresh keeps the second template from being judged on the page the first one left
    // open.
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
  // Handle 2 stands for point 2. The new polygon has that corner at (1, 1), so a drag of (0.5,
  // 0.25) should leave the point at (1.5, 1.25). The tolerance of 0.05 allows for the trip through
  // screen positions.
  Vec3 corner = shape->handles[2]->position();
  DragWorld(corner, corner + Vec3{0.5f, 0.25f, 0});
  Vec2 moved = polygon->points()[2];
  EXPECT_NEAR(moved.x, 1.5f, 0.05f);
  EXPECT_NEAR(moved.y, 1.25f, 0.05f);
  Click("Save");
  Answer("Ok");
  game::ModItemData saved = Saved("Polygon crate");
  ASSERT_EQ(saved.colliders.size(), 1u);
  ASSERT_EQ(saved.colliders[0].polygonColliders.size(), 1u);
  // Measured against the live point rather than the ideal 1.5, so the drag's inaccuracy drops out
  // and the tolerance can be tight.
  EXPECT_NEAR(saved.colliders[0].polygonColliders[0].points[2].x, moved.x, 1e-4);

  // The editor is emptied before the mod is reopened, so the checks further down cannot pass on a
  // collider left over from the first session.
  Click("Close");
  Click("New item");
  EXPECT_TRUE(editor->originalTarget->polygonColliders.empty());
  EXPECT_EQ(editor->collidersManager->collidersContent->GetComponentsInChildren<engine::Button>().size(), 0u)
      << "a new item starts without the old cells";
  ASSERT_EQ(editor->spawnedModListCells.size(), 1u);
  Click("Edit", editor->spawnedModListCells[0]->gameObject());
  Click("Colliders");
  ASSERT_EQ(part->polygonColliders.size(), 1u);
  // The same target object serves the reopened mod, but its old collider was removed with the new
  // item, so the polygon and its editor are fetched again.
  polygon = part->polygonColliders[0].get();
  EXPECT_TRUE(polygon->gameObject()->activeInHierarchy()) << "the reopened collider is shown";
  shape = polygon->GetComponent<game::PolygonColliderEditor>();
  ASSERT_EQ(shape->handles.size(), 4u);
  Vec3 handle = shape->handles[2]->position();
  // The remembered point is local to the polygon and the handle's position is in the world, so the
  // point is converted before the two are compared.
  Vec3 expected = polygon->transform()->TransformPoint({moved.x, moved.y, 0});
  EXPECT_NEAR(handle.x, expected.x, 1e-3);
  EXPECT_NEAR(handle.y, expected.y, 1e-3);
  DragWorld(handle, handle + Vec3{0, 0.5f, 0});
  EXPECT_NEAR(polygon->points()[2].y, moved.y + 0.5f, 0.05f) << "and editable";

  Click("Delete", editor->colliderSettings.get());
  // The list and the cell are looked at one frame after the press, which leaves room for a removal
  // that finishes with the frame.
  engine.StepFrame();
  EXPECT_TRUE(part->polygonColliders.empty());
  EXPECT_EQ(Control("Delete", editor->colliderSettings.get()), nullptr) << "its cell is gone";
}

// A mod written before colliders were kept per part reopens in the older editor's handles:
// a side handle pulls its box wider along one axis, a corner button moves its polygon's
// point, and saved again the box keeps its place.
TEST_F(ItemEditorCollidersTest, AnOlderModReopensInTheOlderHandles) {
  ASSERT_FALSE(editor->itemTemplates.empty());
  game::ModItemData old;
  old.name = "Old crate";
  old.uuid = "old-crate";
  old.templatedID = editor->itemTemplates.front()->itemId;
  old.textures = {{*(*engine::Texture2D::Create(32, 32))->EncodeToPNG(), 32, 0}};
  // The older layout keeps colliders in flat lists on the mod itself. This box is 1 by 1 and
  // centred at (0.25, 0.5); the polygon after it is a square with point 2 at (1, 1).
  old.boxColliders = {{{1, 1}, {0.25f, 0.5f}, game::ColliderRole::Default}};
  old.polygonColliders = {{{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, game::ColliderRole::Default}};
  std::string picked = engine::Paths::persistentDataPath() + "/Old crate.bmod";
  ASSERT_TRUE(engine::Files::WriteText(picked, engine::Records::ToJson(old)));
  Click("Import");
  files->Answer({picked});
  engine.StepSeconds(1);
  Answer("Ok");
  ASSERT_EQ(editor->spawnedModListCells.size(), 1u);
  Click("Edit", editor->spawnedModListCells[0]->gameObject());
  Click("Colliders");

  game::EditableTarget* part = editor->currentTarget.get();
  ASSERT_EQ(part->boxColliders.size(), 1u);
  engine::BoxCollider2D* box = part->boxColliders[0].get();
  Vec3 centre = part->transform()->position() + Vec3{0.25f, 0.5f, 0};
  EXPECT_NEAR(box->bounds().center.x, centre.x, 1e-3) << "the box lies where the mod had it";
  EXPECT_NEAR(box->bounds().center.y, centre.y, 1e-3);
  engine::GameObject* side = Child(box, "Right");
  ASSERT_NE(side, nullptr);
  ASSERT_TRUE(side->activeInHierarchy());
  Vec3 edge = side->transform()->position();
  // Half of the box's width of 1 puts the right side 0.5 from the centre.
  EXPECT_NEAR(edge.x, centre.x + 0.5f, 0.02f) << "its right handle on its right side";
  PressAt(ToScreen(edge));
  // The pointer also goes up by 0.3, so that a side handle which wrongly followed both axes would
  // change the height and be caught.
  DragTo(ToScreen(edge + Vec3{0.5f, 0.3f, 0}));
  engine.StepFrames(12);
  Release();
  // The right side goes from 0.5 to 1.0 from the centre and the left side mirrors it, so the width
  // is 2 and the centre stays. That is why the saved offset is still expected to be (0.25, 0.5).
  EXPECT_NEAR(box->size().x, 2, 0.05f) << "both sides out to the pointer";
  EXPECT_NEAR(box->size().y, 1, 1e-3) << "and no taller";

  ASSERT_EQ(part->polygonColliders.size(), 1u);
  engine::PolygonCollider2D* polygon = part->polygonColliders[0].get();
  engine::GameObject* corner = Child(polygon, "Corner 2");
  ASSERT_NE(corner, nullptr);
  Vec3 from = corner->transform()->position();
  DragWorld(from, from + Vec3{0.5f, 0.25f, 0});
  engine.StepFrame();
  EXPECT_NEAR(polygon->points()[2].x, 1.5f, 0.05f);
  EXPECT_NEAR(polygon->points()[2].y, 1.25f, 0.05f);

  Click("Save");
  Answer("Ok");
  game::ModItemData saved = Saved("Old crate");
  // Saving moves the flat lists into the entry of the one part, so the colliders are now looked up
  // under colliders[0].
  ASSERT_EQ(saved.colliders.size(), 1u);
  ASSERT_EQ(saved.colliders[0].boxColliders.size(), 1u);
  EXPECT_NEAR(saved.colliders[0].boxColliders[0].size.x, box->size().x, 1e-4);
  EXPECT_NEAR(saved.colliders[0].boxColliders[0].offset.x, 0.25f, 1e-3) << "the box kept its place";
  EXPECT_NEAR(saved.colliders[0].boxColliders[0].offset.y, 0.5f, 1e-3);
  ASSERT_EQ(saved.colliders[0].polygonColliders.size(), 1u);
  EXPECT_NEAR(saved.colliders[0].polygonColliders[0].points[2].x, polygon->points()[2].x, 1e-4);
}

}  // namespace
}  // namespace content
