/*
 * Runs autosaves on a real sandbox scene and checks the files they write, which old ones are
 * removed, when a pause triggers a save, and how a stored autosave is restored. File names come
 * from a local clock that the fixture replaces, so a test decides which second a save belongs to.
 * Timed saves are switched off in SetUp, which leaves Save and OnApplicationPause as the ways a
 * test starts one. Restoring goes through a static slot: PrepareToLoad fills it and the next
 * AutosaveLoader uses it up.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/object/Time.h"
#include "game/core/TimeManager.h"
#include "game/core/Utility.h"
#include "game/scene/AutosaveLoader.h"
#include "game/scene/AutosaveManager.h"
#include "game/scene/ContraptionSaving.h"
#include "game/scene/SpawnManager.h"
#include "game/tools/CameraMovement.h"
#include "tests/game/scene/ContraptionSaveFixture.h"

using namespace engine;

namespace game {
namespace {

size_t Count(const LogCapture& log, const std::string& message) {
  size_t n = 0;
  for (const LogEntry& e : log.entries()) n += e.message == message ? 1 : 0;
  return n;
}

class AutosaveTest : public testing::ContraptionSaveFixture {
 protected:
  void SetUp() override {
    ContraptionSaveFixture::SetUp();
    AutosaveManager::AutosaveEnabled = false;  // no timed saves in the way
    service = GameObject::Create("Autosave")->AddComponent<AutosaveManager>();
    // The lambda reads the fixture's clock through this, which is why TearDown must clear it
    // before the fixture is gone.
    AutosaveManager::localClock = [this] { return clock; };
    StepFrame();
  }
  void TearDown() override {
    AutosaveManager::localClock = nullptr;
    AutosaveManager::AutosaveEnabled = true;
    // Reset here as well, since a restore test that fails halfway could leave the static flag set.
    AutosaveLoader::isLoading = false;
    ContraptionSaveFixture::TearDown();
  }
  void StepFrame() { engine.StepFrame(); }

  // A folder that cannot be listed counts as holding no autosaves. Files with other extensions are
  // not seen.
  std::vector<std::string> Files() const {
    auto files = Files::List(service->autosaveFolderPath, "*.bautosave");
    return files ? *files : std::vector<std::string>{};
  }

  AutosaveManager* service = nullptr;
  // Stands still until a test moves it on. Names go down to the second, so two saves without a
  // step between them share one file.
  std::chrono::system_clock::time_point clock = std::chrono::system_clock::from_time_t(1700000000);
};

TEST_F(AutosaveTest, AnAutosaveHoldsTheSceneTheCameraAndAPicture) {
  Item({-2, 1}, 5);
  Item({3, 1}, 6);
  CameraMovement::mainCamera->transform()->SetPosition({1, 2, -10});
  CameraMovement::mainCamera->orthographicSize = 7;
  ASSERT_TRUE(service->Save());

  std::vector<std::string> files = Files();
  ASSERT_EQ(files.size(), 1u);
  // The clock has not moved since the save, so asking for the name again gives the same one.
  EXPECT_EQ(std::filesystem::path(files[0]).filename().string(), AutosaveManager::FileNameNow());
  EXPECT_EQ(AutosaveManager::FileNameNow().rfind("autosave_20", 0), 0u);
  auto text = Files::ReadText(files[0]);
  ASSERT_TRUE(text);
  auto data = Records::FromJson<AutoSaveData>(*text);
  ASSERT_TRUE(data) << data.error();
  EXPECT_EQ(data->mapName, SceneManager::GetActiveScene().name);
  EXPECT_EQ(data->cameraPosition, (Vec3{1, 2, -10}));
  EXPECT_FLOAT_EQ(data->cameraZoom, 7);
  EXPECT_EQ(data->contraptionData.name, "Autosave");
  EXPECT_TRUE(data->contraptionData.icon.empty());
  EXPECT_EQ(data->contraptionData.objectsIDs.size(), 2u) << "the floor and other objects without an id stay out";
  // The position lies midway between the items: x is (-2 + 3) / 2 = 0.5.
  EXPECT_NEAR(data->contraptionPosition.x, 0.5f, 1e-4);
  auto picture = Utility::TextureFromBase64(data->thumbnail);
  ASSERT_TRUE(picture) << picture.error();
  EXPECT_EQ((*picture)->width(), 640);
  EXPECT_EQ((*picture)->height(), 384);
  // Saving must leave no trace in the player's session: nothing selected, no cache entry, and no
  // file among the saved contraptions although the data is named "Autosave".
  EXPECT_TRUE(SelectingManager::selectedObjects.empty());
  EXPECT_TRUE(cache->contraptionDataCache.empty()) << "no cell, no cache entry";
  EXPECT_FALSE(Files::Exists(ContraptionSaving::path() + "Autosave.bsave"));
}

TEST_F(AutosaveTest, OnlyTheNewestFilesStay) {
  Item({0, 1}, 5);
  LogCapture log;
  for (int i = 0; i < 7; ++i) {
    clock += std::chrono::seconds(1);
    ASSERT_TRUE(service->Save());
  }
  EXPECT_EQ(Files().size(), 6u);
  // Seven saves at seconds 1 to 7 exceed the limit of six by one. The clock now stands at 7, so
  // six seconds back is the first save, the one to be deleted.
  EXPECT_EQ(Count(log, "[AutosaveManager] Deleting old autosave: autosave_" +
                           Utility::LocalTimeText("%Y-%m-%d_%H-%M-%S", clock - std::chrono::seconds(6)) +
                           ".bautosave"),
            1u);
  ASSERT_TRUE(service->Save()) << "the same second writes the same file";
  EXPECT_EQ(Files().size(), 6u);
  Files::WriteText(service->autosaveFolderPath + "/notes.txt", "kept");
  // Lowering the limit removes several files in one save: six and the new one come down to two,
  // and the text file is not counted.
  AutosaveManager::SetAutosaveLimit(2);
  clock += std::chrono::seconds(1);
  ASSERT_TRUE(service->Save());
  EXPECT_EQ(Files().size(), 2u);
  EXPECT_TRUE(Files::Exists(service->autosaveFolderPath + "/notes.txt"));
}

// Files the menu cannot open are no autosaves: they neither count toward the limit nor
// push a readable one out, and are left alone.
TEST_F(AutosaveTest, BrokenAutosavesStayOutOfTheLimit) {
  Item({0, 1}, 5);
  clock += std::chrono::seconds(1);
  ASSERT_TRUE(service->Save());
  std::string first = Files().front();
  std::vector<std::string> broken;
  // An empty file, text that is no JSON, and JSON cut off inside an object.
  for (const char* text : {"", "this is not json", R"({"mapName":"Sandbox","contraptionData":{"objects":[{)"}) {
    broken.push_back(service->autosaveFolderPath + "/autosave_broken_" + std::to_string(broken.size()) + ".bautosave");
    ASSERT_TRUE(Files::WriteText(broken.back(), text).ok());
  }
  for (int i = 0; i < 5; ++i) {
    clock += std::chrono::seconds(1);
    ASSERT_TRUE(service->Save());
  }
  // One readable file from before and five from the loop make six, exactly the limit, and the
  // three broken ones bring the total to nine. The next save adds one readable file and removes
  // one, so the total stays at nine.
  EXPECT_EQ(Files().size(), 9u);
  EXPECT_TRUE(Files::Exists(first)) << "six readable autosaves, the oldest among them";
  for (const std::string& file : broken) EXPECT_TRUE(Files::Exists(file)) << file;
  clock += std::chrono::seconds(1);
  ASSERT_TRUE(service->Save());
  EXPECT_FALSE(Files::Exists(first)) << "a seventh readable one pushes the oldest out";
  EXPECT_EQ(Files().size(), 9u);
}

TEST_F(AutosaveTest, TheEditorSceneNeverWritesButStillCollects) {
  Item({0, 1}, 5);
  service->isEditorScene = true;
  // Save reports success here although it writes nothing.
  ASSERT_TRUE(service->Save());
  EXPECT_TRUE(Files().empty());
  Vec3 center;
  std::vector<PhysicalBehaviour*> objects;
  // Fills center and objects through references and returns the data, with the scene's one item in
  // it.
  auto data = service->CollectAllItems(center, objects);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->objectsIDs, std::vector<int32_t>{5});
}

TEST_F(AutosaveTest, PauseSavesWaitOutTheirCooldown) {
  Item({0, 1}, 5);
  AutosaveManager::AutosaveEnabled = true;
  LogCapture log;
  const std::string skipped = "[AutosaveManager] Pause autosave skipped due to cooldown.";
  service->OnApplicationPause(true);
  // The cooldown already runs when the service is new, so both calls are skipped. After 61 seconds
  // the third call is accepted and starts the cooldown again, the fourth is skipped, and the call
  // with false, the return from the pause, adds no message: three in all.
  service->OnApplicationPause(true);
  EXPECT_EQ(Count(log, skipped), 2u) << "nothing in the first minute";
  engine.StepSeconds(61);
  service->OnApplicationPause(true);
  service->OnApplicationPause(true);
  service->OnApplicationPause(false);
  EXPECT_EQ(Count(log, skipped), 3u);
  EXPECT_TRUE(Files().empty()) << "the save waits a tenth of a second";
  engine.StepSeconds(0.2);
  EXPECT_EQ(Files().size(), 1u);
}

TEST_F(AutosaveTest, RestoringPausesAndPutsTheCameraBackOnce) {
  AutoSaveData data;
  data.cameraPosition = {4, 5, -10};
  data.cameraZoom = 3;
  data.contraptionData.name = "Autosave";
  // Puts the data into the static slot before the loader exists, for the loader to pick up by
  // itself.
  AutosaveLoader::PrepareToLoad(data);
  auto* loader = GameObject::Create("Restore")->AddComponent<AutosaveLoader>();
  // The time service starts after the loader and resumes time as it does; the game,
  // paused when the autosave was left, is paused once the restore is done all the same.
  TimeManager::isPaused = true;
  auto* time = sceneRoot->AddComponent<TimeManager>();
  sceneRoot->AddComponent<SpawnManager>();
  StepFrame();
  StepFrame();
  EXPECT_TRUE(TimeManager::isPaused);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(CameraMovement::mainCamera->transform()->position(), (Vec3{4, 5, -10}));
  EXPECT_FLOAT_EQ(CameraMovement::mainCamera->orthographicSize, 3);
  EXPECT_FALSE(AutosaveLoader::isLoading);

  // Called directly this time, with the game already paused: the restore must set the pause, not
  // toggle it.
  loader->Load(data);
  EXPECT_TRUE(TimeManager::isPaused) << "a paused game stays paused";
  // Moves the camera away from the restored position, so that a second restore by the new loader
  // would show.
  CameraMovement::mainCamera->transform()->SetPosition({0, 0, -10});
  GameObject::Create("Later")->AddComponent<AutosaveLoader>();
  StepFrame();
  EXPECT_EQ(CameraMovement::mainCamera->transform()->position(), (Vec3{0, 0, -10})) << "the slot is used once";
  time->ChangeTime();
}

}  // namespace
}  // namespace game
