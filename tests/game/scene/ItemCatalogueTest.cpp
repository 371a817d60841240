/*
 * Checks that the item catalogue keeps insertion order, finds records by id and refuses taken ids
 * and null; it is reached through static calls, so the test clears it at both ends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Log.h"
#include "game/scene/ItemCatalogue.h"

namespace game {
namespace {

ItemData::Ptr Item(int32_t id, const std::string& name) {
  auto item = std::make_shared<ItemData>();
  item->itemId = id;
  item->itemName = name;
  return item;
}

TEST(ItemCatalogue, KeepsOrderFindsByIdAndRefusesTakenIds) {
  ItemCatalogue::Clear();
  engine::LogCapture log;
  EXPECT_TRUE(ItemCatalogue::Add(Item(7, "Crate")));
  EXPECT_TRUE(ItemCatalogue::Add(Item(3, "Brick")));
  EXPECT_FALSE(ItemCatalogue::Add(Item(7, "Impostor")));
  EXPECT_FALSE(ItemCatalogue::Add(nullptr));
  // The second id 7 and the null pointer log one error each, and the refused "Impostor" leaves
  // "Crate" in place under 7.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains("belongs to \"Crate\""));

  ASSERT_EQ(ItemCatalogue::Items().size(), 2u);
  EXPECT_EQ(ItemCatalogue::Items()[0]->itemName, "Crate");
  EXPECT_EQ(ItemCatalogue::Find(7)->itemName, "Crate");
  EXPECT_EQ(ItemCatalogue::Find(3)->itemName, "Brick");
  EXPECT_EQ(ItemCatalogue::Find(4), nullptr);
  ItemCatalogue::Clear();
  EXPECT_TRUE(ItemCatalogue::Items().empty());
}

}  // namespace
}  // namespace game
