/*
 * Builds a small inventory under a canvas, with two pages, a search page and templates for custom
 * categories, for the tests of search and mod cells. A test calls Build once with its items; what
 * the inventory should find at start, such as a mod cache, has to exist before that call.
 * Everything is wired under an inactive root that is switched on at the end, and the test then
 * works through the pointers kept in the fixture.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/scene/CustomCategoryLoader.h"
#include "game/scene/Inventory.h"
#include "game/scene/InventorySearch.h"
#include "tests/game/scene/CellTemplate.h"

namespace game::testing {

// `shown` is the display name and `definition` the item's own name. Search goes by the definition
// when there is one: an item shown as "Shown" with the definition "Rubber duck" is found as
// "rubber duck".
inline ItemData::Ptr Item(int id, const std::string& shown, const std::string& definition = "", bool locked = false) {
  auto item = std::make_shared<ItemData>();
  item->itemId = id;
  item->itemName = shown;
  item->name = definition;
  item->isLocked = locked;
  return item;
}

// One Prop page and a second page, the search page, and the custom page and tab templates.
class InventoryFixture : public ::testing::Test {
 protected:
  void Build(std::vector<ItemData::Ptr> items) {
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    engine::GameObject* root = engine::GameObject::Create("Inventory", canvas->transform());
    root->SetActive(false);
    inventory = root->AddComponent<Inventory>();
    // The order fixes the page indices: Prop is page 0 and Firearm is page 1, as used by OpenPage
    // and by a mod's category number.
    for (ItemCategory category : {ItemCategory::Prop, ItemCategory::Firearm}) {
      engine::GameObject* page = engine::GameObject::Create("Page", root->transform());
      engine::GameObject* content = engine::GameObject::Create("Content", page->transform());
      page->SetActive(false);
      inventory->inventoryCategories.push_back({category, page->transform(), content->transform()});
    }
    inventory->template_ = testing::MakeCellTemplate(root->transform());
    inventory->spawnableItems = std::move(items);

    engine::GameObject* page = engine::GameObject::Create("Search Page", root->transform());
    page->SetActive(false);
    search = root->AddComponent<InventorySearch>();
    search->searchPage = page;
    search->searchContent = engine::GameObject::Create("Content", page->transform())->transform();
    inventory->inventorySearch = search;

    engine::GameObject* customPage = engine::GameObject::Create("Custom Page", root->transform());
    // Copies of this page need a content child, since Inventory::ContentOf looks for the place
    // where their cells go.
    engine::GameObject::Create("Content", customPage->transform());
    customPage->SetActive(false);
    inventory->customCategoryPrefab = customPage;
    tabs = engine::GameObject::Create("Tabs", root->transform())->transform();
    // The tab template sits in the same parent as its copies, so the tab count includes it and
    // tests should compare counts rather than expect a fixed number.
    engine::GameObject* tab = engine::GameObject::Create("Tab", tabs);
    tab->AddComponent<engine::Image>();
    tab->AddComponent<engine::Button>();
    tab->SetActive(false);
    inventory->customCategoryButtonPrefab = tab;
    categories = root->AddComponent<CustomCategoryLoader>();
    root->SetActive(true);
  }

  // Lists the search names, which are in lower case, in the order the copies were made. Entries
  // whose cell is gone are skipped.
  std::vector<std::string> Found() const {
    std::vector<std::string> names;
    for (const auto& cell : search->findedCells)
      if (cell) names.push_back(InventorySearch::SearchName(*cell));
    return names;
  }

  // The objects live in this engine. The pointers below do not own them and are null until Build
  // has run.
  engine::TestEngine engine;
  Inventory* inventory = nullptr;
  InventorySearch* search = nullptr;
  CustomCategoryLoader* categories = nullptr;
  engine::Transform* tabs = nullptr;
};

}  // namespace game::testing
