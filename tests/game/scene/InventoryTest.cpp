/*
 * Builds a small inventory in code and checks where its cells land, when locked ones appear, what
 * lookups answer and how pages open and flip. Build assembles a two-page object tree under an
 * inactive root, fills in the inventory's fields and then activates it, which is the point where
 * cells come into being. CellOf turns an index into the item list passed to Build into the
 * matching cell object. Unlocks go through engine::Prefs, so they outlast the inventory that
 * recorded them.
 */
#include "game/scene/Inventory.h"

#include <gtest/gtest.h>

#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tools/DragCell.h"
#include "game/tools/ItemCell.h"
#include "tests/game/scene/CellTemplate.h"

namespace game {
namespace {

// The name is derived from the id, so id 1 gives "Item 1", the caption the first test expects on
// the cell.
ItemData::Ptr Item(int id, ItemCategory category, bool locked = false, const std::string& prefab = "") {
  auto item = std::make_shared<ItemData>();
  item->itemId = id;
  item->itemName = "Item " + std::to_string(id);
  item->itemCategory = category;
  item->isLocked = locked;
  item->prefab = prefab;
  return item;
}

// Two pages, Prop and Firearm, each a page object holding a content container, and an
// inactive cell template with a picture and a caption.
class InventoryTest : public ::testing::Test {
 protected:
  // Items keep the order given here, and tests use that order as the cell index. A test may call
  // this again for a second inventory once it has destroyed the first.
  Inventory* Build(std::vector<ItemData::Ptr> items) {
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    engine::GameObject* root = engine::GameObject::Create("Inventory", canvas->transform());
    root->SetActive(false);  // fields are set before the inventory wakes, as a scene does
    auto* inventory = root->AddComponent<Inventory>();
    // The order fixes the page indexes tests rely on: Prop is page 0 and Firearm is page 1. No
    // other category gets a page, which is what makes a Melee item homeless.
    for (ItemCategory category : {ItemCategory::Prop, ItemCategory::Firearm}) {
      engine::GameObject* page = engine::GameObject::Create("Page", root->transform());
      engine::GameObject* content = engine::GameObject::Create("Content", page->transform());
      inventory->inventoryCategories.push_back({category, page->transform(), content->transform()});
    }
    inventory->template_ = testing::MakeCellTemplate(root->transform());
    inventory->spawnableItems = std::move(items);
    // Tests read spawnedCells straight after Build returns, without stepping a frame, so the cells
    // have to be made during this activation. The template, pages and items must be set before it.
    root->SetActive(true);
    return inventory;
  }

  // at() throws on an index past the end, so a missing cell fails the test instead of reading
  // stray memory.
  static engine::GameObject* CellOf(Inventory* inventory, size_t index) {
    return inventory->spawnedCells.at(index)->gameObject();
  }

  engine::TestEngine engine;
};

// Item 3 is Melee and finds no page, so it hangs on the object of page 0 itself, beside the
// content container and not inside it.
TEST_F(InventoryTest, CellsGoToTheLastPageOfTheirCategoryOrElseOntoTheFirstPageObject) {
  Inventory* inventory = Build({Item(1, ItemCategory::Firearm), Item(2, ItemCategory::Prop),
                                Item(3, ItemCategory::Melee)});
  ASSERT_EQ(inventory->spawnedCells.size(), 3u);
  const auto& pages = inventory->inventoryCategories;
  EXPECT_EQ(CellOf(inventory, 0)->transform()->parent(), pages[1].itemContent.get());
  EXPECT_EQ(CellOf(inventory, 1)->transform()->parent(), pages[0].itemContent.get());
  EXPECT_EQ(CellOf(inventory, 2)->transform()->parent(), pages[0].itemPage.get());

  auto* view = CellOf(inventory, 0)->GetComponent<ItemCell>();
  EXPECT_EQ(view->nameText->text, "Item 1");
  // The cell record points at the transform of the same picture the view shows; flipping acts
  // through this pointer.
  EXPECT_EQ(inventory->spawnedCells[0]->image.get(), view->image->transform());
  EXPECT_TRUE(CellOf(inventory, 0)->activeSelf());
}

TEST_F(InventoryTest, LockedItemStaysHiddenUntilUnlockedAndTheUnlockLastsIntoTheNextScene) {
  Inventory* inventory = Build({Item(42, ItemCategory::Prop, true), Item(7, ItemCategory::Prop)});
  EXPECT_FALSE(CellOf(inventory, 0)->activeSelf());
  EXPECT_FALSE(Inventory::IsItemUnlocked(42));

  inventory->UnlockItem(7);  // not a locked item: no key
  EXPECT_FALSE(engine::Prefs::HasKey("UnlockedItem_7"));

  inventory->UnlockItem(42);
  EXPECT_TRUE(CellOf(inventory, 0)->activeSelf());
  EXPECT_EQ(engine::Prefs::GetInt("UnlockedItem_42"), 1);

  engine::Prefs::Reload();  // as after a crash: the unlock was written at once
  // The second inventory gets a fresh record that is locked again, so its cell can be visible only
  // because of the stored key.
  engine::Object::DestroyImmediate(inventory->gameObject());
  Inventory* next = Build({Item(42, ItemCategory::Prop, true)});
  EXPECT_TRUE(CellOf(next, 0)->activeSelf());
}

TEST_F(InventoryTest, DuplicateIdsAnswerWithTheFirstEntryAndOnlyItsCellUnlocks) {
  // The builders do nothing; the two templates exist only so that their pointers tell which entry
  // answered.
  engine::Templates::Register("First", [](engine::GameObject&) {});
  engine::Templates::Register("Second", [](engine::GameObject&) {});
  Inventory* inventory = Build({Item(5, ItemCategory::Prop, true, "First"), Item(5, ItemCategory::Prop, true, "Second")});
  EXPECT_EQ(inventory->GetItemById(5), engine::Templates::Get("First"));
  EXPECT_EQ(inventory->GetDataByID(5), inventory->spawnableItems[0]);
  EXPECT_EQ(inventory->GetItemById(99), nullptr);
  EXPECT_EQ(inventory->GetDataByID(99), nullptr);

  // Both entries are locked and share id 5, yet one call shows just the first cell. The second
  // stays hidden in this inventory.
  inventory->UnlockItem(5);
  EXPECT_TRUE(CellOf(inventory, 0)->activeSelf());
  EXPECT_FALSE(CellOf(inventory, 1)->activeSelf());
}

TEST_F(InventoryTest, PagesOpenOneAtATimeAndACustomPageIsNoCurrentPage) {
  Inventory* inventory = Build({});
  inventory->OpenPage(1);
  EXPECT_EQ(inventory->currentPage(), inventory->inventoryCategories[1].itemPage->gameObject());
  EXPECT_FALSE(inventory->inventoryCategories[0].itemPage->gameObject()->activeSelf());

  // Custom pages are kept by name, apart from inventoryCategories. That is why currentPage is null
  // below although a page is visibly open.
  engine::GameObject* custom = engine::GameObject::Create("Custom", inventory->transform());
  inventory->customCategories["Robots"] = custom;
  inventory->OpenCustomCategory("Robots");
  EXPECT_TRUE(custom->activeSelf());
  EXPECT_EQ(inventory->currentPage(), nullptr);

  inventory->OpenCustomCategory("Unknown");  // only closes
  EXPECT_FALSE(custom->activeSelf());
  inventory->OpenPage(7);  // no such page: an error, every page stays closed
  EXPECT_EQ(inventory->currentPage(), nullptr);
}

// A flip negates x and sets z to 0: {2, 3, 4} becomes {-2, 3, 0}, then {2, 3, 0}. The sign of x
// comes back, but the depth of 4 is lost at the first flip.
TEST_F(InventoryTest, FlippingTwiceRestoresThePicturesAndZeroesTheirDepthScale) {
  Inventory* inventory = Build({Item(1, ItemCategory::Prop), Item(2, ItemCategory::Firearm)});
  engine::Transform* picture = inventory->spawnedCells[1]->image.get();
  picture->SetLocalScale({2, 3, 4});
  inventory->FlipCells();
  EXPECT_EQ(picture->localScale(), (engine::Vec3{-2, 3, 0}));
  inventory->FlipCells();
  EXPECT_EQ(picture->localScale(), (engine::Vec3{2, 3, 0}));
}

}  // namespace
}  // namespace game
