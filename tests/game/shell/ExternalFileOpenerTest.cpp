/*
 * Puts files into the incoming folder, or pushes them as files opened with the game, and checks
 * where ExternalFileOpener installs them and what it tells the player. A parked file waits until
 * the mod and contraption caches are both ready; then a look about once a second installs or
 * refuses it, removes it and reports in one dialogue. The installed file takes its name from the
 * record inside, not from the parked file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Record.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/platform/OpenedFiles.h"
#include "game/editors/ItemSaving.h"
#include "game/editors/MapSaving.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/ContraptionSaving.h"
#include "game/scene/ModDatabase.h"
#include "game/shell/ExternalFileOpener.h"
#include "tests/game/support/SandboxFixture.h"

using namespace engine;

namespace game {
namespace {

// The one template in the catalogue. A mod naming another ID, such as 9999 below, cannot be built.
constexpr int32_t kGunId = 7;

std::string ModText(const std::string& name, const std::string& uuid, int32_t templatedID = kGunId) {
  ModItemData mod;
  mod.name = name;
  mod.uuid = uuid;
  mod.templatedID = templatedID;
  return Records::ToJson(mod);
}

std::string MapText(const std::string& name) {
  MapData map;
  map.name = name;
  return Records::ToJson(map);
}

class ExternalFileOpenerTest : public testing::SandboxFixture {
 protected:
  void AddServices() override {
    SandboxFixture::AddServices();
    // An empty builder is enough: the gun's prefab name has to resolve, but nothing is spawned
    // from it.
    Templates::Register("Opener.Gun", [](GameObject&) {});
    auto gun = std::make_shared<ItemData>();
    gun->itemId = kGunId;
    gun->prefab = "Opener.Gun";
    ItemCatalogue::Add(gun);
    cache = GameObject::Create("Cache")->AddComponent<ModDatabase>();
    ExternalFileOpener::CreateInstance();
  }
  // The catalogue and the opened files are static and would otherwise leak into the next test.
  void TearDown() override {
    OpenedFiles::Reset();
    ItemCatalogue::Clear();
  }

  // The name is appended directly, as IncomingPath already ends with a separator.
  void Park(const std::string& name, const std::string& text) {
    Files::CreateDirectory(ExternalFileOpener::IncomingPath());
    ASSERT_TRUE(Files::WriteText(ExternalFileOpener::IncomingPath() + name, text));
  }
  // Opens both gates. Until then parked files stay where they are.
  void Ready() {
    cache->SetModsReady();
    cache->SetContraptionsReady();
  }
  bool Parked(const std::string& name) { return Files::Exists(ExternalFileOpener::IncomingPath() + name); }

  ModDatabase* cache = nullptr;
};

TEST_F(ExternalFileOpenerTest, ParkedFilesWaitForBothCachesAndAreLookedAtOnceASecond) {
  StepFrames(1);
  Park("gun.bmod", ModText("Gun", "u1"));
  cache->SetModsReady();
  StepSeconds(2);
  EXPECT_TRUE(Parked("gun.bmod")) << "the contraption cache is not ready yet";
  cache->SetContraptionsReady();
  StepFrames(1);
  StepSeconds(1.1);
  EXPECT_FALSE(Parked("gun.bmod"));
  // Parked as gun.bmod but installed as Gun.bmod, after the name in its record.
  EXPECT_TRUE(Files::Exists(ItemSaving::path() + "Gun.bmod"));
  std::string file;
  EXPECT_TRUE(cache->TryGetModFileName("u1", file));
  EXPECT_EQ(dialogueManager->informationText->text, "Gun successfully installed");

  // The same mod under the same uuid is accepted again and replaces its own file.
  Park("gun.bmod", ModText("Gun", "u1"));
  StepFrames(10);
  EXPECT_TRUE(Parked("gun.bmod")) << "no second look within the same second";
  StepSeconds(1.1);
  EXPECT_FALSE(Parked("gun.bmod"));
  EXPECT_EQ(dialogueManager->informationText->text, "Gun successfully installed") << "installed again";
}

TEST_F(ExternalFileOpenerTest, OneDialogueReportsEveryFile) {
  Ready();
  Park("a hill.bmap", MapText("Hill"));
  Park("broken.bmod", "{\"name\":");
  Park("notes.txt", "hello");
  // The ending is matched without regard to case, and the installed copy gets the usual lower-case
  // one.
  Park("tower.BSAVE", ContraptionData{.name = "Tower"}.ToJson());
  // The file name is harmless, but the name in its record would lead out of the maps folder.
  Park("sneaky.bmap", MapText("../up"));
  LogCapture log;
  StepSeconds(1.1);

  std::string text = dialogueManager->informationText->text;
  // rfind with position 0 tests for a prefix: the installed names come first, then the errors.
  EXPECT_EQ(text.rfind("Hill, Tower successfully installed\n\nError: ", 0), 0u) << text;
  EXPECT_NE(text.find("broken.bmod: "), std::string::npos) << text;
  EXPECT_NE(text.find("notes.txt: unsupported file type"), std::string::npos) << text;
  EXPECT_NE(text.find("sneaky.bmap: invalid name \"../up\""), std::string::npos) << text;
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to install "));
  EXPECT_TRUE(Files::List(ExternalFileOpener::IncomingPath())->empty()) << "every parked file goes";
  EXPECT_TRUE(Files::Exists(MapSaving::path() + "Hill.bmap"));
  ContraptionData tower;
  std::shared_ptr<Sprite> icon;
  EXPECT_TRUE(cache->TryGetContraption("Tower", tower, icon));
  EXPECT_TRUE(Files::Exists(ContraptionSaving::path() + "Tower.bsave"));
}

TEST_F(ExternalFileOpenerTest, AModTheSpawnMenuCannotBuildLeavesTheModOfItsNameAsItWas) {
  Ready();
  std::string kept = ModText("Gun", "u1");
  Files::CreateDirectory(ItemSaving::path());
  ASSERT_TRUE(Files::WriteText(ItemSaving::path() + "Gun.bmod", kept));
  // Same name as the installed mod but a different uuid and an unknown template. The check has to
  // come before the write, or Gun.bmod would be lost to a mod that cannot be used.
  Park("gun.bmod", ModText("Gun", "u2", 9999));
  LogCapture log;
  StepSeconds(1.1);

  EXPECT_NE(dialogueManager->informationText->text.find("unknown template ID 9999"), std::string::npos)
      << dialogueManager->informationText->text;
  EXPECT_EQ(*Files::ReadText(ItemSaving::path() + "Gun.bmod"), kept);
  EXPECT_FALSE(Parked("gun.bmod"));
}

// The source exists and can be read, so the name alone decides. Refused are empty and blank names,
// both kinds of slash, the parent folder and a character that Windows forbids in file names; a
// space inside a name is fine.
TEST_F(ExternalFileOpenerTest, PlacingRefusesNamesThatAreNotPlainFileNames) {
  std::string source = (engine.dataFolder() / "source.bmap").string();
  ASSERT_TRUE(Files::WriteText(source, "{}"));
  for (std::string name : {"", "   ", "a/b", "a\\b", "..", "what?"}) {
    auto placed = ExternalFileOpener::PlaceFile(source, MapSaving::path(), name, MapSaving::ending);
    ASSERT_FALSE(placed) << name;
    EXPECT_EQ(placed.error(), "invalid name \"" + name + "\"");
  }
  auto placed = ExternalFileOpener::PlaceFile(source, MapSaving::path(), "Hill 2", MapSaving::ending);
  ASSERT_TRUE(placed) << placed.error();
  EXPECT_EQ(std::filesystem::path(*placed), std::filesystem::path(MapSaving::path()) / "Hill 2.bmap");
}

TEST_F(ExternalFileOpenerTest, FilesOpenedWithTheGameAreParkedWhenSupported) {
  std::string mod = (engine.dataFolder() / "Gift.BMOD").string();
  std::string other = (engine.dataFolder() / "photo.png").string();
  ASSERT_TRUE(Files::WriteText(mod, ModText("Gift", "u9")));
  ASSERT_TRUE(Files::WriteText(other, "png"));
  OpenedFiles::Push(mod);
  OpenedFiles::Push(other);
  // One frame is enough for parking. The caches are not ready here, so the copy stays parked where
  // the checks can find it.
  StepFrames(1);
  EXPECT_TRUE(Parked("Gift.BMOD"));
  EXPECT_FALSE(Parked("photo.png"));
  EXPECT_TRUE(Files::Exists(mod)) << "the player's file is copied, not taken";
}

}  // namespace
}  // namespace game
