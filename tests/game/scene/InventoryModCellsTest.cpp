/*
 * Checks how mod records become inventory cells, from files in the mods folder, from direct calls
 * and from the mod cache. The file path runs at once through LoadModsSync, while the cache path
 * waits until the cache is ready and then adds cells over several frames. Both end in cells marked
 * isMod in spawnedCells, after those of the plain items. Tests that use a cache create it before
 * Build, so the inventory finds it when it starts.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Record.h"
#include "engine/object/Templates.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "game/editors/ItemSaving.h"
#include "game/scene/ModDatabase.h"
#include "game/tools/ItemCell.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/scene/InventoryFixture.h"

namespace game {
namespace {

constexpr int kBaseId = 7;

// Makes the smallest usable record. By default it is built on the one item in the catalogue;
// another template id, such as 999, makes it a mod that cannot be shown.
ModItemData Mod(const std::string& name, const std::string& uuid, int32_t templatedID = kBaseId) {
  ModItemData mod;
  mod.name = name;
  mod.uuid = uuid;
  mod.templatedID = templatedID;
  return mod;
}

// A pack is a record whose members sit in combinedMods. It has no uuid of its own, as its members
// are looked up by theirs.
ModItemData Pack(const std::string& name, std::vector<ModItemData> members) {
  ModItemData pack = Mod(name, "");
  pack.combinedMods = std::move(members);
  return pack;
}

// A catalogue of one item that mods are built on, and the mods folder in a fresh place.
class InventoryModCellsTest : public testing::InventoryFixture {
 protected:
  // Leaves Build to each test, so that the files and the cache can be put in place first.
  void SetUp() override {
    // An empty template is enough, because these tests only need the base item's prefab to be
    // found.
    engine::Templates::Register("ModCells.Base", [](engine::GameObject&) {});
    base = testing::Item(kBaseId, "Base");
    base->prefab = "ModCells.Base";
    ASSERT_TRUE(engine::Files::CreateDirectory(ItemSaving::path()));
  }

  // With `ready` false the cache exists but is still loading, so the inventory takes no cells from
  // it.
  void WithCache(bool ready) {
    cache = engine::GameObject::Create("Cache")->AddComponent<ModDatabase>();
    if (ready) cache->SetModsReady();
  }

  void Write(const std::string& file, const ModItemData& record) {
    ASSERT_TRUE(engine::Files::WriteText(ItemSaving::path() + file, engine::Records::ToJson(record)));
  }

  std::vector<std::string> ModCellNames() const {
    std::vector<std::string> names;
    for (const auto& cell : inventory->spawnedCells)
      if (cell && cell->isMod) names.push_back(cell->modFileName);
    return names;
  }

  TempFolder folder;
  ItemData::Ptr base;
  ModDatabase* cache = nullptr;
};

TEST_F(InventoryModCellsTest, APackFileGivesACellPerMemberThatCanBeRemovedOneByOne) {
  WithCache(false);
  // The bad member stands in the middle on purpose: it must be reported and skipped without
  // stopping Roller after it.
  Write("Robots.bmod", Pack("Robots", {Mod("Walker", "u1"), Mod("Broken", "u2", 999), Mod("Roller", "u3")}));
  Build({base});
  engine::LogCapture log;
  inventory->LoadModsSync();
  EXPECT_EQ(ModCellNames(), (std::vector<std::string>{"Walker", "Roller"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Failed to create UI for packed mod 'Broken': Mod 'Broken' has unknown template ID 999."));
  ASSERT_EQ(cache->GetPreloadedFiles().size(), 1u) << "the pack file is recorded once";
  std::string file;
  // A member's uuid leads to the file of its pack, given without folder or extension.
  ASSERT_TRUE(cache->TryGetModFileName("u3", file));
  EXPECT_EQ(file, "Robots");

  std::string path = ItemSaving::path() + "Robots.bmod";
  // The path names the whole pack, so the record passed along decides which member goes. Walker
  // stays, and only Roller's uuid is forgotten.
  inventory->RemoveModItem(path, Mod("Roller", "u3"));
  EXPECT_EQ(ModCellNames(), (std::vector<std::string>{"Walker"}));
  EXPECT_FALSE(cache->TryGetModFileName("u3", file));
  // No member matches, so nothing may be removed even though the path is right.
  inventory->RemoveModItem(path, Mod("Nobody", ""));
  EXPECT_EQ(ModCellNames().size(), 1u);
}

TEST_F(InventoryModCellsTest, CellsLandOnTheirPagesAndHiddenOnesStayListed) {
  Build({base});
  ModItemData numbered = Mod("Numbered", "");
  numbered.category = 1;
  // A custom category made only of spaces counts as none, so the number decides and the cell goes
  // to page 1.
  numbered.customCategory = "   ";
  ModItemData custom = Mod("Custom", "");
  custom.customCategory = "Robots";
  ModItemData hidden = Mod("Hidden", "");
  hidden.hideFromSpawn = true;
  ModItemData nowhere = Mod("Nowhere", "");
  // The fixture has pages 0 and 1 only, so this mod has nowhere to go and must be refused without
  // leaving a cell.
  nowhere.category = 5;
  for (const ModItemData& mod : {numbered, custom, hidden})
    ASSERT_TRUE(inventory->InitializeModItem(mod, ItemSaving::path() + mod.name + ".bmod", false, std::nullopt, nullptr,
                                             -1, false));
  EXPECT_FALSE(inventory->InitializeModItem(nowhere, "Nowhere.bmod", false, std::nullopt, nullptr, -1, false));

  const auto& cells = inventory->spawnedCells;
  ASSERT_EQ(cells.size(), 4u) << "the base item and three mods";
  // Index 0 is the base item, so the mods start at 1 in the order they were added.
  EXPECT_EQ(cells[1]->transform()->parent(), inventory->inventoryCategories[1].itemContent.get());
  EXPECT_EQ(cells[1]->modFileName, "Numbered");
  EXPECT_EQ(cells[1]->GetComponent<ItemCell>()->nameText->text, "Numbered");
  EXPECT_EQ(cells[2]->transform()->parent(), Inventory::ContentOf(categories->GetCategory("Robots")));
  // A mod hidden from spawning still gets its cell in the list; only the cell's object is
  // inactive.
  EXPECT_FALSE(cells[3]->gameObject()->activeSelf());
  EXPECT_TRUE(cells[1]->gameObject()->activeSelf());
  EXPECT_TRUE(cells[1]->isMod && cells[1]->modTemplate);
}

TEST_F(InventoryModCellsTest, TheCacheBuildsTenCellsAFrameWithItsOwnIcons) {
  WithCache(true);
  auto icon = engine::Sprite::Create(*engine::Texture2D::Create(2, 2), {0, 0, 2, 2});
  for (int i = 0; i < 25; ++i) {
    ModItemData mod = Mod("Mod " + std::to_string(i), "u" + std::to_string(i));
    mod.icon = {1, 2, 3};  // not a picture: a cell from the cache must not decode it
    cache->AddPreloadedFile(mod, ItemSaving::path() + mod.name + ".bmod");
  }
  // Only the first mod has a cached sprite, and its cell is at index 1, after the base item.
  cache->CacheSprite("u0", icon);
  Build({base});
  EXPECT_TRUE(ModCellNames().empty()) << "mod cells wait for the next frame";
  std::vector<size_t> counts;
  for (int frame = 0; frame < 4; ++frame) {
    engine.StepFrame();
    counts.push_back(ModCellNames().size());
  }
  // The 25 mods arrive as 10, 10 and 5, and the fourth frame shows that none is added twice.
  EXPECT_EQ(counts, (std::vector<size_t>{10, 20, 25, 25}));
  EXPECT_EQ(inventory->spawnedCells[1]->GetComponent<ItemCell>()->image->sprite, icon);
  EXPECT_EQ(inventory->spawnedCells[1]->createdModSprite, icon);
  EXPECT_EQ(cache->GetPreloadedFiles().size(), 25u) << "the cache is not told what it already holds";
}

TEST_F(InventoryModCellsTest, ACacheThatIsNotReadyYetShowsItIsLoading) {
  WithCache(false);
  cache->AddPreloadedFile(Mod("Late", "u1"), ItemSaving::path() + "Late.bmod");
  Build({base});
  auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
  // The label is attached after Build and still gets its text, because the waiting goes on in the
  // frames that follow.
  inventory->loadingText = label;
  engine.StepFrames(3);
  EXPECT_EQ(label->text, "Loading mods...");
  EXPECT_TRUE(ModCellNames().empty());
  cache->SetModsReady();
  // One frame after the cache becomes ready is enough both to add the cell and to clear the label.
  engine.StepFrame();
  EXPECT_EQ(ModCellNames(), std::vector<std::string>{"Late"});
  EXPECT_EQ(label->text, "");
}

TEST_F(InventoryModCellsTest, UnreadableFilesAreSkippedWithAWarning) {
  ASSERT_TRUE(engine::Files::WriteText(ItemSaving::path() + "Broken.bmod", "{not json"));
  ASSERT_TRUE(engine::Files::WriteText(ItemSaving::path() + "Empty.bmod", ""));
  Write("Fine.bmod", Mod("Fine", ""));
  Build({base});
  engine::LogCapture log;
  inventory->LoadModsSync();
  EXPECT_EQ(ModCellNames(), std::vector<std::string>{"Fine"});
  // The expected text stops at the colon, so the wording of the parse error that follows is left
  // open.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Error in LoadSingle(\"" + ItemSaving::path() + "Broken.bmod\"): "));
  // The empty file is passed over silently, so the one warning belongs to the broken file.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace game
