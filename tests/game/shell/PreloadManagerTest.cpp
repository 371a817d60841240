/*
 * Writes mod and contraption files, lets PreloadManager read them frame by frame and checks what
 * reaches the ModDatabase and the loading canvas. Mods are read first, one file per frame, then
 * contraptions, and a cache is marked ready once its last file is done. Because the work is spread
 * over frames, the number of frames a test steps is part of what it checks. A broken file is noted
 * and passed over, so the caches still become ready.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/testing/TestEngine.h"
#include "game/editors/ItemSaving.h"
#include "game/scene/ContraptionManager.h"
#include "game/scene/ContraptionSaving.h"
#include "game/scene/ModDatabase.h"
#include "game/shell/PreloadManager.h"

using namespace engine;

namespace game {
namespace {

// The side length serves as a marker: the width of a displayed icon tells which picture it came
// from. A failure to create or encode the texture is not handled here.
std::vector<uint8_t> Png(int side) { return *(*Texture2D::Create(side, side))->EncodeToPNG(); }

// Gives the mod a valid icon 3 pixels wide; tests that need another one replace it.
ModItemData Mod(const std::string& uuid, const std::string& name) {
  ModItemData mod;
  mod.uuid = uuid;
  mod.name = name;
  mod.icon = Png(3);
  return mod;
}

class PreloadManagerTest : public ::testing::Test {
 protected:
  // The write helpers below expect these folders to exist. Tests of missing folders remove them
  // again.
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
  // Without a canvas the preload runs just the same. The database is added first, so that the
  // preload finds it.
  PreloadManager* StartPreload() {
    auto* go = GameObject::Create("Preload");
    cache = go->AddComponent<ModDatabase>();
    return go->AddComponent<PreloadManager>();
  }
  // The loading canvas as the menu builds it: hidden, with a group, texts and an icon.
  PreloadManager* StartPreloadWithCanvas() {
    auto* go = GameObject::Create("Preload");
    // Inactive during the wiring, so that the preload's startup sees the canvas and its parts when
    // the object is switched on below.
    go->SetActive(false);
    cache = go->AddComponent<ModDatabase>();
    auto* preload = go->AddComponent<PreloadManager>();
    canvas = GameObject::Create("Loading");
    preload->loadingCanvas = canvas;
    preload->loadingCanvasGroup = canvas->AddComponent<CanvasGroup>();
    preload->loadingText = GameObject::Create("Progress", canvas->transform())->AddComponent<Text>();
    preload->itemNameText = GameObject::Create("Name", canvas->transform())->AddComponent<Text>();
    preload->loadingImage = GameObject::Create("Icon", canvas->transform())->AddComponent<Image>();
    defaultIcon = Sprite::Create(*Texture2D::Create(2, 2), {0, 0, 2, 2});
    preload->loadingImage->sprite = defaultIcon;
    canvas->SetActive(false);
    go->SetActive(true);
    return preload;
  }

  TestEngine engine;
  ModDatabase* cache = nullptr;
  GameObject* canvas = nullptr;
  std::shared_ptr<Sprite> defaultIcon;
};

TEST_F(PreloadManagerTest, ReadsOneFilePerFrameAndSkipsBrokenFiles) {
  ModItemData pack = Mod("pack", "Pack");
  // A pack is one file holding several mods. Its members enter the cache under their own uuids,
  // pointing to the pack's file.
  pack.combinedMods = {Mod("m1", "One"), Mod("m2", "Two")};
  WriteMod("a_pack", Records::ToJson(pack));
  WriteMod("b_broken", "{\"name\": \"cut");
  // An empty file costs a frame like the others, but it counts neither as preloaded nor as failed.
  WriteMod("c_empty", "");
  ModItemData badIcon = Mod("m3", "Bad icon");
  // Three bytes that are no picture: the icon fails, the record does not.
  badIcon.icon = {1, 2, 3};
  WriteMod("d_single", Records::ToJson(badIcon));
  ContraptionData tower;
  tower.name = "Tower";
  tower.icon = *ContraptionManager::CompressTexture(**Texture2D::Create(4, 4));
  WriteContraption("Tower", tower.ToJson());
  // Valid JSON, but an array where a contraption needs an object.
  WriteContraption("Wreck", "[]");

  LogCapture log;
  PreloadManager* preload = StartPreload();
  // Frames 1 to 4 read the four mod files. Frame 5 marks the mods ready and reads the first
  // contraption, frame 6 reads the second, and frame 7 marks the contraptions ready.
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
  // The file name is kept without its folder and ending.
  EXPECT_EQ(file, "a_pack");
  EXPECT_TRUE(cache->modIconCache["m1"]);
  EXPECT_TRUE(cache->modRegistry.contains("m3")) << "a record whose icon failed still enters the cache";
  EXPECT_EQ(cache->modIconCache["m3"], nullptr);
  // The two are a_pack and d_single.
  EXPECT_EQ(cache->GetPreloadedFiles().size(), 2u);
  ContraptionData read;
  ModDatabase::SpritePtr icon;
  ASSERT_TRUE(cache->TryGetContraption("Tower", read, icon));
  ASSERT_NE(icon, nullptr);
  // The width survives the compressed form in which a contraption stores its icon.
  EXPECT_EQ(icon->texture()->width(), 4);

  EXPECT_EQ(preload->failedNames, (std::vector<std::string>{"b_broken", "Wreck"}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PreloadManager: Failed to preload mod '" + ItemSaving::path() + "b_broken.bmod'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PreloadManager: Failed to create sprite for mod 'Bad icon'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PreloadManager: Failed to preload contraption '"));
}

TEST_F(PreloadManagerTest, EmptyFoldersAreReadyInTheFirstFrame) {
  // The mods folder is now missing while the contraptions folder is empty; both count as nothing
  // to read.
  std::filesystem::remove_all(ItemSaving::path());
  StartPreload();
  engine.StepFrame();
  EXPECT_TRUE(cache->IsModCacheReady());
  EXPECT_TRUE(cache->IsContraptionCacheReady());
}

TEST_F(PreloadManagerTest, TheCanvasShowsEachFileThenTheSummaryAndFadesOut) {
  ModItemData pack = Mod("pack", "Pack");
  pack.combinedMods = {Mod("m1", "One"), Mod("m2", "Two")};
  // The second member's icon is 5 wide and the first one's 3, so the width checked below shows
  // which was drawn last.
  pack.combinedMods[1].icon = Png(5);
  WriteMod("a_pack", Records::ToJson(pack));
  ModItemData bare = Mod("m3", "Bare");
  bare.icon.clear();
  WriteMod("b_bare", Records::ToJson(bare));
  PreloadManager* preload = StartPreloadWithCanvas();

  engine.StepFrame();
  EXPECT_TRUE(canvas->activeSelf());
  EXPECT_EQ(preload->loadingText->text, "Loading mods... (1/2)");
  EXPECT_EQ(preload->itemNameText->text, "Pack") << "the record's name replaces the file's";
  ASSERT_TRUE(preload->loadingImage->sprite);
  EXPECT_EQ(preload->loadingImage->sprite->texture()->width(), 5) << "a pack shows its last member's icon";
  engine.StepFrame();
  EXPECT_EQ(preload->loadingText->text, "Loading mods... (2/2)");
  EXPECT_EQ(preload->loadingImage->sprite->texture()->width(), 5) << "a mod without a picture keeps the last icon";
  // A third frame is needed for the summary, as the first two went to the two files.
  engine.StepFrame();
  EXPECT_EQ(preload->loadingText->text, "Loading Complete");
  // Files are counted, not records: the pack with its two members is one mod.
  EXPECT_EQ(preload->itemNameText->text, "2 mods, 0 contraptions");
  EXPECT_EQ(preload->loadingImage->sprite, defaultIcon);

  // The steps end 0.7, 1.0 and 1.6 s after the summary appeared: still full, fading, and hidden.
  engine.StepSeconds(0.7);
  EXPECT_EQ(preload->loadingCanvasGroup->alpha, 1.0f) << "the summary stays 0.8 s";
  engine.StepSeconds(0.3);
  EXPECT_LT(preload->loadingCanvasGroup->alpha, 1.0f);
  engine.StepSeconds(0.6);
  EXPECT_FALSE(canvas->activeSelf());
  EXPECT_EQ(preload->loadingCanvasGroup->alpha, 1.0f) << "the group is ready for another showing";
}

TEST_F(PreloadManagerTest, AFailedFileIsNotedInTheSummaryWhichStaysLonger) {
  WriteMod("broken", "{\"name\": \"cut");
  WriteMod("empty", "");
  PreloadManager* preload = StartPreloadWithCanvas();
  engine.StepFrames(3);
  // The empty file is among the 2 mods but not among the failures, so the note says 1.
  EXPECT_EQ(preload->itemNameText->text, "2 mods, 0 contraptions\n<color=#FFD050>(1 failed to load)</color>");
  // A summary with a failure is still fully visible after 2.8 s and fading by 3.2 s, against 0.8 s
  // when nothing failed, which leaves time to read the note.
  engine.StepSeconds(2.8);
  EXPECT_EQ(preload->loadingCanvasGroup->alpha, 1.0f);
  engine.StepSeconds(0.4);
  EXPECT_LT(preload->loadingCanvasGroup->alpha, 1.0f);
}

TEST_F(PreloadManagerTest, WithNothingToReadTheCanvasStaysHidden) {
  std::filesystem::remove_all(ItemSaving::path());
  std::filesystem::remove_all(ContraptionSaving::path());
  PreloadManager* preload = StartPreloadWithCanvas();
  engine.StepFrame();
  EXPECT_FALSE(canvas->activeSelf());
  // The summary text is still written, although the canvas that would show it is not switched on.
  EXPECT_EQ(preload->itemNameText->text, "0 mods, 0 contraptions");
}

TEST_F(PreloadManagerTest, WithoutACacheNothingIsReadAndALaterCopyGoes) {
  LogCapture log;
  // No ModDatabase is added here. The preload logs an error and remains the Instance instead of
  // destroying itself.
  auto* preload = GameObject::Create("Preload")->AddComponent<PreloadManager>();
  engine.StepFrame();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ModDatabase.Instance is null"));
  // A separate object, because the whole object goes and not just the component; the Ref then
  // turns empty.
  Ref<GameObject> later = GameObject::Create("Menu preload");
  later->AddComponent<PreloadManager>();
  engine.StepFrame();
  EXPECT_EQ(PreloadManager::Instance, preload);
  EXPECT_FALSE(later) << "a later copy destroys its object";
}

}  // namespace
}  // namespace game
