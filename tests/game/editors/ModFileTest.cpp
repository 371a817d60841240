/*
 * Writes mods to disk, reads them back and checks what happens to their files, names and
 * identities. SaveItem stores one record per file, CombineMods folds several into a single pack,
 * and DeleteMod takes members out of a pack again. Entry links the three places that must agree,
 * namely the file, the list cell and the ModDatabase cache, and the tests check files and cache
 * after each change.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Files.h"
#include "engine/io/Record.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/editors/EditorTemplateCell.h"
#include "game/editors/ItemSaving.h"
#include "game/scene/ModDatabase.h"

using namespace engine;

namespace game {
namespace {

ModItemData Mod(const std::string& name, const std::string& uuid) {
  ModItemData mod;
  mod.name = name;
  mod.uuid = uuid;
  mod.version = "0.3.8";
  mod.templatedID = 4;
  return mod;
}

// Failures are reported with EXPECT and answered with an empty record, because the ASSERT macros
// cannot be used in a function that returns a value. The caller's own checks then fail instead of
// a bad result being dereferenced.
ModItemData ReadMod(const std::string& file) {
  auto text = Files::ReadText(file);
  EXPECT_TRUE(text) << text.error();
  auto record = Records::FromJson<ModItemData>(text ? *text : "{}");
  EXPECT_TRUE(record) << record.error();
  return record ? *record : ModItemData{};
}

class ModFileTest : public ::testing::Test {
 protected:
  // Saves first, since both the cell and the cache need the path that SaveItem returns.
  EditorTemplateCell* Entry(const ModItemData& mod) {
    auto written = ItemSaving::SaveItem(mod, false);
    EXPECT_TRUE(written) << written.error();
    auto* cell = GameObject::Create("Entry " + mod.name)->AddComponent<EditorTemplateCell>();
    cell->modData = mod;
    cell->modPath = *written;
    cache->AddPreloadedFile(mod, cell->modPath);
    return cell;
  }

  TestEngine engine;
  ModDatabase* cache = GameObject::Create("Cache")->AddComponent<ModDatabase>();
};

TEST_F(ModFileTest, SavesUnderTheCleanedNameInsideTheModsFolder) {
  // Cleaning affects the file name only: separators and the leading dots go, spaces stay, and an
  // empty name becomes Untitled. So "a/b\c" is stored in abc.bmod while its record still says
  // "a/b\c".
  struct Case {
    std::string name;
    std::string file;
  } cases[] = {{"", "Untitled.bmod"}, {"Big gun", "Big gun.bmod"}, {"../../escape", "escape.bmod"},
               {"a/b\\c", "abc.bmod"}};
  for (const Case& c : cases) {
    auto written = ItemSaving::SaveItem(Mod(c.name, "u"), false);
    ASSERT_TRUE(written) << c.name << ": " << written.error();
    EXPECT_EQ(std::filesystem::path(*written), std::filesystem::path(ItemSaving::path()) / c.file) << c.name;
    EXPECT_EQ(ReadMod(*written).name, c.name) << "the record keeps its own name";
  }
}

TEST_F(ModFileTest, WritesCompactJsonInDeclarationOrder) {
  auto written = ItemSaving::SaveItem(Mod("Order", "u1"), false);
  ASSERT_TRUE(written);
  std::string text = *Files::ReadText(*written);
  EXPECT_EQ(text.rfind("{\"name\":\"Order\",\"description\":\"\",\"version\":\"0.3.8\",\"category\":0,", 0), 0u) << text;
  // The closing brace in the pattern makes uuid the last field of the record.
  EXPECT_NE(text.find("\"combinedMods\":[],\"uuid\":\"u1\"}"), std::string::npos) << text;
  EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST_F(ModFileTest, IdentitySurvivesOnlyASaveUnderTheSameName) {
  ModItemData reopened = Mod("Crate", "11111111-1111-4111-8111-111111111111");
  // The copy already carries the uuid, so this case checks that an unchanged name does not replace
  // it.
  ModItemData same = reopened;
  same.TakeIdentityFrom(&reopened);
  EXPECT_EQ(same.uuid, reopened.uuid);

  // Three ways to end up with a new uuid: the name differs, there is no origin, or the origin's
  // uuid is blank. A length of 36 is the usual text form, 32 hex digits and four hyphens.
  ModItemData renamed = reopened;
  renamed.name = "Crate 2";
  renamed.TakeIdentityFrom(&reopened);
  ModItemData fresh = Mod("New", "");
  fresh.TakeIdentityFrom(nullptr);
  ModItemData blankOrigin = Mod("Crate", "");
  ModItemData resaved = blankOrigin;
  resaved.TakeIdentityFrom(&blankOrigin);
  for (const ModItemData* mod : {&renamed, &fresh, &resaved}) {
    EXPECT_EQ(mod->uuid.size(), 36u) << mod->name;
    EXPECT_NE(mod->uuid, reopened.uuid) << mod->name;
  }
}

TEST_F(ModFileTest, CombiningMovesTheModsIntoOnePackFile) {
  // B has no uuid on purpose. After combining, no member may have a blank one, so B must have been
  // given an identity on the way.
  std::vector<EditorTemplateCell*> entries = {Entry(Mod("A", "ua")), Entry(Mod("B", "")), Entry(Mod("C", "uc"))};
  // The paths are copied before combining, so the checks after the frame need not touch the cells.
  std::vector<std::string> oldFiles;
  for (auto* entry : entries) oldFiles.push_back(entry->modPath);

  auto pack = ItemSaving::CombineMods(entries, "P");
  ASSERT_TRUE(pack) << pack.error();
  engine.StepFrame();

  ModItemData record = ReadMod(*pack);
  EXPECT_EQ(record.name, "P");
  // The pack itself carries neither uuid nor version; the members keep their own identities.
  EXPECT_EQ(record.uuid, "");
  EXPECT_EQ(record.VersionOrEmpty(), "");
  ASSERT_EQ(record.combinedMods.size(), 3u);
  std::vector<std::string> names;
  for (const ModItemData& member : record.combinedMods) {
    names.push_back(member.name);
    EXPECT_FALSE(ModDatabase::IsBlank(member.uuid)) << member.name;
    EXPECT_FALSE(member.IsPack());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
  for (const std::string& file : oldFiles) EXPECT_FALSE(Files::Exists(file)) << file;
  EXPECT_TRUE(cache->GetPreloadedFiles().empty()) << "the cache forgets the removed files";
}

TEST_F(ModFileTest, APackNamedLikeOneOfItsModsKeepsItsFile) {
  // A pack called A resolves to A.bmod, the file that member A already occupies. Removing the old
  // files has to spare that path, or the new pack would be deleted with them, so only B's file
  // goes.
  std::vector<EditorTemplateCell*> entries = {Entry(Mod("A", "ua")), Entry(Mod("B", "ub"))};
  auto pack = ItemSaving::CombineMods(entries, "A");
  ASSERT_TRUE(pack);
  EXPECT_EQ(*pack, entries[0]->modPath);
  EXPECT_EQ(ReadMod(*pack).combinedMods.size(), 2u);
  EXPECT_FALSE(Files::Exists(entries[1]->modPath));
}

TEST_F(ModFileTest, RemovingPackMembersRewritesThePackUntilTheLastOneGoes) {
  ModItemData packRecord;
  packRecord.name = "Trio";
  packRecord.combinedMods = {Mod("A", "ua"), Mod("B", "ub"), Mod("C", "uc")};
  auto file = ItemSaving::SaveItem(packRecord, false);
  ASSERT_TRUE(file);
  cache->AddPreloadedFile(packRecord, *file);
  // The three cells point at one shared record, so a member removed through one cell is gone for
  // the others as well. With separate copies, the second deletion would start from a list that
  // still holds A.
  auto shared = std::make_shared<ModItemData>(packRecord);
  Ref<GameObject> divider = GameObject::Create("Divider");
  std::vector<EditorTemplateCell*> members;
  for (const ModItemData& member : packRecord.combinedMods) {
    auto* cell = GameObject::Create(member.name)->AddComponent<EditorTemplateCell>();
    cell->modData = member;
    cell->modPath = *file;
    cell->isPack = true;
    cell->packData = shared;
    cell->pinnedDividers = {divider};
    members.push_back(cell);
  }

  // Two deletions in a row, with no frame between them, must leave C alone in the file and take
  // the uuid ua out of the cache.
  members[0]->DeleteMod();
  members[1]->DeleteMod();
  engine.StepFrame();
  ModItemData left = ReadMod(*file);
  ASSERT_EQ(left.combinedMods.size(), 1u);
  EXPECT_EQ(left.combinedMods[0].name, "C");
  std::string owner;
  EXPECT_FALSE(cache->TryGetModFileName("ua", owner));
  EXPECT_TRUE(cache->TryGetModFileName("uc", owner));
  EXPECT_TRUE(divider) << "the pack still has a member between its dividers";

  // With the last member gone there is nothing left to store, so the file, the divider and the
  // cache entry disappear instead of an empty pack being written.
  members[2]->DeleteMod();
  engine.StepFrame();
  EXPECT_FALSE(Files::Exists(*file));
  EXPECT_FALSE(divider);
  EXPECT_TRUE(cache->GetPreloadedFiles().empty());
}

}  // namespace
}  // namespace game
