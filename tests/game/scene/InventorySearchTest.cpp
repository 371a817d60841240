/*
 * Exercises the search page and the custom categories of the inventory. Typing fills the search
 * page with copies of matching cells and hides the open page; clearing the text reverses that, and
 * opening a page ends the search and drops the copies. Custom categories are known by name first
 * and receive a page and a tab once a mod is supplied.
 */
#include "game/scene/InventorySearch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scene/CustomCategoryLoader.h"
#include "game/scene/Inventory.h"
#include "game/tools/ItemCell.h"
#include "tests/game/scene/InventoryFixture.h"

namespace game {
namespace {

using testing::Item;

class InventorySearchTest : public testing::InventoryFixture {};

TEST_F(InventorySearchTest, TypingNarrowsTheCopiesAndEmptyingBringsThePageBack) {
  // "Brick" and "brick" differ only in case, so they share one search name and give a single copy.
  Build({Item(1, "Brick"), Item(2, "Barrel"), Item(3, "Crate"), Item(4, "Shown", "Rubber duck"), Item(5, "brick")});
  inventory->OpenPage(1);
  // A capital R finds all four names, as each contains an r once case is ignored.
  search->OnInput("R");
  EXPECT_TRUE(search->searchPage->activeSelf());
  EXPECT_FALSE(inventory->inventoryCategories[1].itemPage->gameObject()->activeSelf());
  EXPECT_EQ(Found(), (std::vector<std::string>{"brick", "barrel", "crate", "rubber duck"})) << "one copy per name";
  EXPECT_EQ(search->searchContent->GetChild(0)->GetComponent<DragCell>(), search->findedCells.back().get())
      << "the latest match goes on top";

  search->OnInput("Ri");
  EXPECT_EQ(Found(), (std::vector<std::string>{"brick"}));
  // The query before left only "brick", so this one has to go through the inventory's cells again
  // and cannot just narrow the copies at hand.
  search->OnInput("rubber");
  EXPECT_EQ(Found(), (std::vector<std::string>{"rubber duck"})) << "found by the definition's own name";

  search->OnInput("");
  EXPECT_FALSE(search->searchPage->activeSelf());
  EXPECT_TRUE(inventory->inventoryCategories[1].itemPage->gameObject()->activeSelf());
  EXPECT_EQ(Found().size(), 1u) << "the copies wait for the next search";

  search->OnInput("b");
  // Opening a page from outside ends the search, and here both the copies and their names must be
  // gone.
  inventory->OpenPage(0);
  EXPECT_FALSE(search->searchPage->activeSelf());
  EXPECT_TRUE(search->findedCells.empty() && search->findedNames.empty());
}

TEST_F(InventorySearchTest, CopiesOfHiddenCellsStayHiddenAndMirrorWithTheCells) {
  // The locked item's cell is hidden. Its copy still counts as a match for "se", but must not
  // become visible through the search.
  Build({Item(1, "Secret", "", true), Item(2, "Seat")});
  search->OnInput("se");
  ASSERT_EQ(search->findedCells.size(), 2u);
  EXPECT_FALSE(search->findedCells[0]->gameObject()->activeSelf());
  EXPECT_TRUE(search->findedCells[1]->gameObject()->activeSelf());
  inventory->FlipCells();
  EXPECT_LT(search->findedCells[1]->image->localScale().x, 0);
  EXPECT_LT(inventory->spawnedCells[1]->image->localScale().x, 0);

  // Removal ignores case as the search does, and a name that was not found leaves the list alone.
  search->RemoveSearchedCell("SEAT");
  EXPECT_EQ(Found(), (std::vector<std::string>{"secret"}));
  search->RemoveSearchedCell("nothing");
  EXPECT_EQ(Found().size(), 1u);
}

TEST_F(InventorySearchTest, ACustomCategoryGetsItsPageWithItsFirstMod) {
  Build({});
  // Without a mod only the name is noted, so there is no page to return yet.
  EXPECT_EQ(categories->TryAddCategory("Robots", nullptr, std::nullopt, nullptr), nullptr);
  EXPECT_EQ(categories->GetCategories(), std::vector<std::string>{"Robots"}) << "known before it has a page";
  EXPECT_EQ(categories->GetCategory("Robots"), nullptr);
  int tabsBefore = tabs->childCount();

  ModItemData mod;
  mod.customCategory = "Robots";
  auto picture = *engine::Texture2D::Create(2, 2);
  auto icon = engine::Sprite::Create(picture, {0, 0, 2, 2});
  engine::GameObject* page = categories->TryAddCategory("Robots", nullptr, mod, icon);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->activeSelf());
  // The second call brings no icon. It must return the same page, add no second tab and leave the
  // first mod's icon in place.
  EXPECT_EQ(categories->TryAddCategory("Robots", nullptr, mod, nullptr), page) << "the second mod shares it";
  ASSERT_EQ(tabs->childCount(), tabsBefore + 1);
  engine::Transform* tab = tabs->GetChild(tabsBefore);
  EXPECT_EQ(tab->GetComponent<engine::Image>()->sprite, icon);
  EXPECT_EQ(Inventory::ContentOf(page)->gameObject()->name, "Content");

  inventory->OpenPage(0);
  // The new page starts inactive. Pressing its tab must open it and close page 0, as with the
  // built-in pages.
  tab->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(page->activeSelf());
  EXPECT_FALSE(inventory->inventoryCategories[0].itemPage->gameObject()->activeSelf());
  // Asking for an unknown category returns null but also notes its name, which is why "Machines"
  // appears in the list afterwards.
  EXPECT_EQ(categories->GetCategory("Machines"), nullptr);
  EXPECT_EQ(categories->GetCategories(), (std::vector<std::string>{"Robots", "Machines"}));
}

}  // namespace
}  // namespace game
