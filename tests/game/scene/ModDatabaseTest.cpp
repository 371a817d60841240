/*
 * Exercises the cache that keeps mod records, their icons, the files they were loaded from and
 * saved contraptions. Records are keyed by uuid and reach the registry singly or through a
 * preloaded file, whose packs are flattened into their members. Icons live in maps of their own,
 * so the tests follow separately when a record leaves and when its icon is destroyed. The fixture
 * creates one cache before each test, and that first component is the shared
 * ModDatabase::Instance.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "game/scene/ModDatabase.h"

using namespace engine;

namespace game {
namespace {

ModItemData Mod(const std::string& uuid, const std::string& name = "mod") {
  ModItemData mod;
  mod.uuid = uuid;
  mod.name = name;
  return mod;
}

// Members may be packs themselves, which is how the tests nest one level inside another.
ModItemData Pack(const std::string& uuid, std::vector<ModItemData> members) {
  ModItemData pack = Mod(uuid, "pack");
  pack.combinedMods = std::move(members);
  return pack;
}

// Every call makes a new sprite on a new texture, so destroying one icon cannot affect another in
// the same test.
std::shared_ptr<Sprite> Icon() { return Sprite::Create(*Texture2D::Create(2, 2), {0, 0, 2, 2}); }

ContraptionData Contraption(const std::string& name) {
  ContraptionData data;
  data.name = name;
  return data;
}

class ModDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override { cache = GameObject::Create("Cache")->AddComponent<ModDatabase>(); }
  // Drains a fresh cursor, so the result is the order in which the cache hands contraptions out.
  // Next fills both arguments and returns false at the end.
  std::vector<std::string> ContraptionNames() {
    std::vector<std::string> names;
    ContraptionData data;
    ModDatabase::SpritePtr icon;
    for (auto cursor = cache->GetAllContraptions(); cursor.Next(data, icon);) names.push_back(data.name);
    return names;
  }

  TestEngine engine;
  ModDatabase* cache = nullptr;
};

// The result of RegisterModData says whether the uuid was new, not whether the record was stored:
// "second" returns false and still replaces both the record and the file name.
TEST_F(ModDatabaseTest, RegisteringKeepsTheLatestRecordAndRefusesBlankIds) {
  EXPECT_TRUE(cache->RegisterModData(Mod("u1", "first"), "a"));
  EXPECT_FALSE(cache->RegisterModData(Mod("u1", "second"), "b"));
  ModItemData found;
  std::string file;
  ASSERT_TRUE(cache->TryGetModItem("u1", found));
  ASSERT_TRUE(cache->TryGetModFileName("u1", file));
  EXPECT_EQ(found.name, "second");
  EXPECT_EQ(file, "b");

  // Whitespace alone counts as blank. Such a call must leave no trace in the registry or the icon
  // map, which the sizes after the loop confirm.
  for (const char* blank : {"", "  \t"}) {
    EXPECT_FALSE(cache->RegisterModData(Mod(blank), "x"));
    EXPECT_FALSE(cache->UnregisterModData(Mod(blank)));
    cache->CacheSprite(blank, Icon());
  }
  EXPECT_EQ(cache->modRegistry.size(), 1u);
  EXPECT_TRUE(cache->modIconCache.empty());
  EXPECT_TRUE(cache->UnregisterModData(Mod("u1")));
  EXPECT_FALSE(cache->TryGetModFileName("u1", file));
}

// Only leaves are registered: p holds m1, m2 and inner, and inner holds m3, so the registry gets
// m1, m2 and m3. Their file name is the path without folder and extension, "Weapons pack".
TEST_F(ModDatabaseTest, PackFilesRegisterTheirMembersUnderThePackFile) {
  ModItemData pack = Pack("p", {Mod("m1"), Mod("m2"), Pack("inner", {Mod("m3")})});
  cache->AddPreloadedFile(pack, "/data/Mods/Weapons pack.bmod");
  for (const char* uuid : {"m1", "m2", "m3"}) {
    std::string file;
    ASSERT_TRUE(cache->TryGetModFileName(uuid, file)) << uuid;
    EXPECT_EQ(file, "Weapons pack");
    cache->CacheSprite(uuid, Icon());
  }
  EXPECT_FALSE(cache->modRegistry.contains("p"));
  EXPECT_FALSE(cache->modRegistry.contains("inner"));
  ASSERT_EQ(cache->GetPreloadedFiles().size(), 1u);
  EXPECT_EQ(cache->GetPreloadedFiles()[0].first.combinedMods.size(), 3u) << "the file keeps the whole pack record";

  // This copy of the pointer keeps the sprite reachable after its map entry is gone, so the test
  // can still ask whether it was destroyed.
  auto icon = cache->modIconCache["m1"];
  // Files are removed by the full path they were added under, not by the short name kept with the
  // members.
  cache->RemovePreloadedFile("/data/Mods/Weapons pack.bmod");
  EXPECT_TRUE(cache->modRegistry.empty());
  EXPECT_TRUE(cache->modIconCache.empty());
  EXPECT_FALSE(icon->IsAlive());
  EXPECT_FALSE(icon->texture()->IsAlive()) << "the icon's texture goes with it";
  EXPECT_TRUE(cache->GetPreloadedFiles().empty());
  // A path that was not recorded must be accepted and change nothing.
  cache->RemovePreloadedFile("/data/Mods/never.bmod");
}

// Adding a recorded path again acts as an update in place. The pack stays at index 1 of 3, y
// leaves the registry and z enters it, while the icon of y stays cached and alive. Removing a
// file, by contrast, destroys its icons.
TEST_F(ModDatabaseTest, ARecordedFileAgainKeepsItsPlaceAndItsIcons) {
  cache->AddPreloadedFile(Mod("a"), "/m/a.bmod");
  cache->AddPreloadedFile(Pack("p", {Mod("x"), Mod("y")}), "/m/p.bmod");
  cache->AddPreloadedFile(Mod("c"), "/m/c.bmod");
  cache->CacheSprite("y", Icon());
  auto yIcon = cache->modIconCache["y"];

  cache->AddPreloadedFile(Pack("p", {Mod("x"), Mod("z")}), "/m/p.bmod");
  const auto& files = cache->GetPreloadedFiles();
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[1].second, "/m/p.bmod");
  EXPECT_EQ(files[1].first.combinedMods[1].uuid, "z");
  EXPECT_FALSE(cache->modRegistry.contains("y"));
  EXPECT_TRUE(cache->modRegistry.contains("z"));
  EXPECT_TRUE(cache->modIconCache.contains("y")) << "an update keeps the icons";
  EXPECT_TRUE(yIcon->IsAlive());

  // Updating an unrecorded path neither appends a file nor registers its mod, unlike
  // AddPreloadedFile.
  cache->UpdatePreloadedFile(Mod("q"), "/m/unknown.bmod");
  EXPECT_EQ(files.size(), 3u);
  EXPECT_FALSE(cache->modRegistry.contains("q"));
}

TEST_F(ModDatabaseTest, ContraptionsComeBackInStoringOrder) {
  auto tower = Icon();
  cache->StoreContraption(Contraption("Tower"), tower);
  cache->StoreContraption(Contraption("Car"), nullptr);
  cache->StoreContraption(Contraption("Bridge"), Icon());
  // Storing a known name replaces the data and icon but keeps the name's first place, so Tower
  // still leads the list. The old icon may be held elsewhere, as it is here.
  cache->StoreContraption(Contraption("Tower"), Icon());
  EXPECT_TRUE(tower->IsAlive()) << "a replaced icon is not destroyed by the cache";
  EXPECT_EQ(ContraptionNames(), (std::vector<std::string>{"Tower", "Car", "Bridge"}));

  ContraptionData data;
  ModDatabase::SpritePtr icon = Icon();
  // The icon argument goes in non-null and must come back null, because Car was stored without
  // one. A caller is not left with the picture of an earlier lookup.
  ASSERT_TRUE(cache->TryGetContraption("Car", data, icon));
  EXPECT_EQ(icon, nullptr);
  EXPECT_FALSE(cache->TryGetContraption("Boat", data, icon));

  // A reader part-way through keeps its place when an earlier name goes.
  auto cursor = cache->GetAllContraptions();
  ASSERT_TRUE(cursor.Next(data, icon));
  auto bridgeIcon = cache->contraptionIconCache["Bridge"];
  // The cursor has handed out Tower and Car is next. Were it a bare index of 1, removing Tower
  // would shift Car to 0 and the next call would give Bridge.
  cache->RemoveContraption("Tower");
  cache->RemoveContraption("Boat");
  ASSERT_TRUE(cursor.Next(data, icon));
  EXPECT_EQ(data.name, "Car");
  // Removal destroys the icon, whereas replacement leaves it alone. Bridge was the only name the
  // cursor had not reached, so the cursor ends.
  cache->RemoveContraption("Bridge");
  EXPECT_FALSE(bridgeIcon->IsAlive());
  EXPECT_FALSE(cursor.Next(data, icon));
  // A removed name has lost its place, so storing Tower again puts it after Car.
  cache->StoreContraption(Contraption("Tower"), nullptr);
  EXPECT_EQ(ContraptionNames(), (std::vector<std::string>{"Car", "Tower"}));
}

TEST_F(ModDatabaseTest, ReadyFlagsRaiseTheirEventOnce) {
  int modsCalls = 0, contraptionCalls = 0;
  cache->OnModsReady += [&] { ++modsCalls; };
  cache->OnContraptionsReady += [&] { ++contraptionCalls; };
  EXPECT_FALSE(cache->IsModCacheReady());
  cache->SetModsReady();
  EXPECT_TRUE(cache->IsModCacheReady());
  EXPECT_FALSE(cache->IsContraptionCacheReady()) << "the flags are independent";
  int late = 0;
  // Joins after SetModsReady has run. Code that may subscribe this late has to read
  // IsModCacheReady as well, since the event does not replay.
  cache->OnModsReady += [&] { ++late; };
  cache->SetContraptionsReady();
  EXPECT_EQ(modsCalls, 1);
  EXPECT_EQ(contraptionCalls, 1);
  EXPECT_EQ(late, 0) << "a subscriber added after the moment is not called back";
}

TEST_F(ModDatabaseTest, ALaterCopyRemovesOnlyItself) {
  cache->RegisterModData(Mod("u1"), "a");
  cache->SetModsReady();
  auto* second = GameObject::Create("Menu cache");
  second->AddComponent<ModDatabase>();
  // The extra component is checked for after a frame has passed. What must hold then is that the
  // first cache is still the instance, with its records and flags untouched.
  engine.StepFrame();
  EXPECT_EQ(ModDatabase::Instance, cache);
  EXPECT_EQ(second->GetComponent<ModDatabase>(), nullptr);
  EXPECT_TRUE(second->IsAlive()) << "its object stays";
  EXPECT_TRUE(cache->modRegistry.contains("u1"));
  EXPECT_TRUE(cache->IsModCacheReady());
}

}  // namespace
}  // namespace game
