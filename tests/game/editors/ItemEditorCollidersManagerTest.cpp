/*
 * Follows colliders from creation to deletion through ItemEditorCollidersManager when it serves
 * the item editor. A new collider is recorded on the current part and gets a cell in the list, and
 * a blade collider is also entered in the MeleeEditor. Pressing a cell's button undoes this, and
 * the test reads all three places to see that they agree.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/editors/EditableTarget.h"
#include "game/editors/ItemEditor.h"
#include "game/editors/ItemEditorCollidersManager.h"
#include "game/editors/MeleeEditor.h"

using namespace engine;

namespace game {
namespace {

// The collider list serving the item editor: its current part is the target.
class ItemEditorCollidersManagerTest : public ::testing::Test {
 protected:
  // Puts both editors and the manager on one object and wires the manager by hand. The part must
  // be the item editor's current target before a collider is added, as new colliders go to it.
  void SetUp() override {
    GameObject* go = GameObject::Create("Item Editor");
    editor = go->AddComponent<ItemEditor>();
    melee = go->AddComponent<MeleeEditor>();
    GameObject* part = GameObject::Create("Part");
    // Away from the origin, so a collider made at the part differs from one made at zero.
    part->transform()->SetPosition({3, 4, 0});
    target = part->AddComponent<EditableTarget>();
    editor->currentTarget = target;
    colliders = go->AddComponent<ItemEditorCollidersManager>();
    colliders->isMapEditor = false;
    colliders->meleeEditor = melee;
    colliders->autoGenerationToggle = GameObject::Create("Auto")->AddComponent<Toggle>();
    colliders->collidersContent = GameObject::Create("List")->transform();
    colliders->colliderCellTemplate = Cell();
    colliders->boxColliderTemplate = Shape<BoxCollider2D>("Box Template");
    colliders->circleColliderTemplate = Shape<CircleCollider2D>("Circle Template");
  }
  // Makes a template that carries just the collider type the manager is to copy.
  template <typename T>
  static GameObject* Shape(const char* name) {
    GameObject* shape = Templates::CreateRoot(name);
    shape->AddComponent<T>();
    return shape;
  }
  // The test finds the label and the delete button by searching a cell's children, so the template
  // needs one of each.
  static GameObject* Cell() {
    GameObject* cell = Templates::CreateRoot("Collider Cell");
    GameObject::Create("Name", cell->transform())->AddComponent<Text>();
    GameObject::Create("Delete", cell->transform())->AddComponent<Button>();
    return cell;
  }

  // Constructed with the fixture, so the engine is running before SetUp creates its first object.
  TestEngine engine;
  ItemEditor* editor = nullptr;
  MeleeEditor* melee = nullptr;
  EditableTarget* target = nullptr;
  ItemEditorCollidersManager* colliders = nullptr;
};

TEST_F(ItemEditorCollidersManagerTest, CollidersGoToThePartAndBladesToTheBladeSettings) {
  BoxCollider2D* box = colliders->AddBox(false);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->transform()->position().x, 3) << "made at the part";
  ASSERT_EQ(target->boxColliders.size(), 1u);
  // Adding a collider by hand switches automatic generation off, both on the part and in the
  // visible toggle.
  EXPECT_FALSE(target->isAutoGenerateColliders);
  EXPECT_FALSE(colliders->autoGenerationToggle->isOn());
  EXPECT_EQ(target->connectedColliderCells.size(), 1u);
  EXPECT_FALSE(melee->HasBladeCollider());

  CircleCollider2D* blade = colliders->AddCircleBladeAPI();
  ASSERT_NE(blade, nullptr);
  EXPECT_EQ(melee->MeleeCollider(), blade);
  EXPECT_EQ(melee->currentBladeType, MeleeEditor::BladeColliderType::Circle);
  // New cells are appended, so the last one belongs to the blade.
  GameObject* cell = colliders->spawnedCells.back().get();
  EXPECT_EQ(cell->GetComponentInChildren<Text>()->text, "Blade");

  cell->GetComponentInChildren<Button>()->onClick.Invoke();
  // The removal is checked after a frame has passed.
  engine.StepFrame();
  EXPECT_FALSE(melee->HasBladeCollider()) << "deleting the blade's cell takes it from the blade settings";
  EXPECT_TRUE(target->circleColliders.empty());
  // The cell that is left belongs to the box.
  EXPECT_EQ(colliders->spawnedCells.size(), 1u);
  EXPECT_FALSE(target->isAutoGenerateColliders) << "deleting a collider leaves the switch off";

  colliders->RemoveAll();
  EXPECT_TRUE(colliders->boxColliders.empty());
  EXPECT_TRUE(colliders->spawnedCells.empty());
}

}  // namespace
}  // namespace game
