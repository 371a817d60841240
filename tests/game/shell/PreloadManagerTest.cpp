#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "game/editors/ItemSaving.h"
#include "game/scene/ContraptionManager.h"
#include "game/scene/ContraptionSaving.h"
#include "game/scene/ModDatabase.h"
#include "game/shell/PreloadManager.h"

using namespace engine;

namespace game {
namespace {

std::vector<uint8_t> Png(int side) { return *(*Texture2D::Create(side, side))->EncodeToPNG(); }

ModItemData Mod(const std::string& uuid, const std::string& name) {
  ModItemData mod;
  mod.uuid = uuid;
  mod.name = name;
  mod.icon = Png(3);
  return mod;
}

class PreloadManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Files::CreateDirectory(ItemSaving::path());
    Files::CreateDirectory(ContraptionSaving::path());
  }
  void WriteMod(const std::string& file, const std::string& text) {
    ASSERT_TRUE(Files::WriteText(ItemSaving::path() + file + ItemSaving::ending, text));
  }
  void WriteContraption(const std::string& file, const std::string& text) {
    ASSERT_TRUE(Files::WriteText(ContraptionSaving::path() + file + ContraptionSaving::ending, text));
  }
  PreloadManager* StartPreload() {
    auto* go = GameObject::Create("Preload");
    cache = go->AddComponent<ModDatabase>();
    return go->AddComponent<PreloadManager>();
  }

  TestEngine engine;
  ModDatabase* cache = nullptr;
};

TEST_F(PreloadManagerTest, ReadsOneFilePerFrameAndSkipsBrokenFiles) {
  ModItemData pack = Mod("pack", "Pack");
  pack.combinedMods = {Mod("m1", "One"), Mod("m2", "Two")};
  WriteMod("a_pack", Records::ToJson(pack));
  WriteMod("b_broken", "{\"name\": \"cut");
  WriteMod("c_empty", "");
  ModItemData badIcon = Mod("m3", "Bad icon");
  badIcon.icon = {1, 2, 3};
  WriteMod("d_single", Records::ToJson(badIcon));
  ContraptionData tower;
  tower.name = "Tower";
  tower.icon = *ContraptionManager::CompressTexture(**Texture2D::Create(4, 4));
  WriteContraption("Tower", tower.ToJson());
  WriteContraption("Wreck", "[]");

  LogCapture log;
  PreloadManager* preload = StartPreload();
  engine.StepFrames(4);
  EXPECT_FALSE(cache->IsModCacheReady()) << "four mod files take four frames";
  engine.StepFrame();
  EXPECT_TRUE(cache->IsModCacheReady());
  engine.StepFrame();
  EXPECT_FALSE(cache->IsContraptionCacheReady());
  engine.StepFrame();
  EXPECT_TRUE(cache->IsContraptionCacheReady());

  std::string file;
  ASSERT_TRUE(cache->TryGetModFileName("m2", file));
  EXPECT_EQ(file, "a_pack");
  EXPECT_TRUE(cache->modIconCache["m1"]);
  EXPECT_TRUE(cache->modRegistry.contains("m3")) << "a record whose icon failed still enters the cache";
  EXPECT_EQ(cache->modIconCache["m3"], nullptr);
  EXPECT_EQ(cache->GetPreloadedFiles().size(), 2u);
  ContraptionData read;
  ModDatabase::SpritePtr icon;
  ASSERT_TRUE(cache->TryGetContraption("Tower", read, icon));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->texture()->width(), 4);

  EXPECT_EQ(preload->failedNames, (std::vector<std::string>{"b_broken", "Wreck"}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PreloadManager: Failed to preload mod '" + ItemSaving::path() + "b_broken.bmod'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PreloadManager: Failed to create sprite for mod 'Bad icon'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PreloadManager: Failed to preload contraption '"));
}

TEST_F(PreloadManagerTest, EmptyFoldersAreReadyInTheFirstFrame) {
  std::filesystem::remove_all(ItemSaving::path());
  StartPreload();
  engine.StepFrame();
  EXPECT_TRUE(cache->IsModCacheReady());
  EXPECT_TRUE(cache->IsContraptionCacheReady());
}

TEST_F(PreloadManagerTest, WithoutACacheNothingIsReadAndALaterCopyGoes) {
  LogCapture log;
  auto* preload = GameObject::Create("Preload")->AddComponent<PreloadManager>();
  engine.StepFrame();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ModDatabase.Instance is null"));
  auto* later = GameObject::Create("Menu preload");
  later->AddComponent<PreloadManager>();
  engine.StepFrame();
  EXPECT_EQ(PreloadManager::Instance, preload);
  EXPECT_FALSE(later->IsAlive()) << "a later copy destroys its object";
}

}  // namespace
}  // namespace game
