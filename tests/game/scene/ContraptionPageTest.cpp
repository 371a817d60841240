/*
 * Exercises the page that lists saved contraptions: importing picked files, deleting, sharing, and
 * filling the page from the cache. A fake file picker and a fake share sheet take the place of the
 * system dialogs, so a test decides when and how they answer. Most tests add cells through the
 * loader, act on them, and then compare the page's children, the cache, the files on disk or the
 * dialogue text. Replaced cells leave only at the end of a frame, so Import steps one before the
 * page is looked at.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/platform/FakeFilePicker.h"
#include "engine/platform/FakeShareSheet.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scene/ContraptionCell.h"
#include "game/scene/ContraptionSaving.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "tests/game/scene/ContraptionSaveFixture.h"

using namespace engine;

namespace game {
namespace {

constexpr int32_t kCrateId = 31;

GameObject* CellTemplate(Transform* parent) {
  GameObject* cell = GameObject::Create("Contraption Cell", parent);
  auto* view = cell->AddComponent<ContraptionCell>();
  view->nameText = GameObject::Create("Name", cell->transform())->AddComponent<Text>();
  view->image = GameObject::Create("Picture", cell->transform())->AddComponent<Image>();
  cell->SetActive(false);
  return cell;
}

// The page holds a fixed first child and three fixed last ones around its cells.
class ContraptionPageTest : public testing::ContraptionSaveFixture {
 protected:
  void SetUp() override {
    Templates::Register("Page.Crate", [](GameObject& root) { testing::AddPhysics(&root); });
    auto item = std::make_shared<ItemData>();
    item->itemId = kCrateId;
    item->prefab = "Page.Crate";
    ItemCatalogue::Add(item);
    ContraptionSaveFixture::SetUp();
    spawner = sceneRoot->AddComponent<SpawnManager>();
    auto* page = GameObject::Create("Contraption Page");
    GameObject::Create("Import", page->transform());
    // New cells must land after "Import" and before these three, which the import test sees from
    // the order of the children.
    for (const char* fixed : {"Footer 1", "Footer 2", "Footer 3"}) GameObject::Create(fixed, page->transform());
    // The template is placed beside the page, not inside it, so it is not among the children that
    // hold the cells.
    loader->template_ = CellTemplate(page->transform()->parent());
    loader->content = page->transform();
    auto picker = std::make_unique<FakeFilePicker>();
    // Ownership moves to Platform below, so a plain pointer is kept for the tests to drive the
    // fake. It is valid only as long as Platform holds that picker; the share sheet works the same
    // way.
    this->picker = picker.get();
    Platform::SetFilePicker(std::move(picker));
    auto sheet = std::make_unique<FakeShareSheet>();
    this->sheet = sheet.get();
    Platform::SetShareSheet(std::move(sheet));
  }
  void TearDown() override {
    ItemCatalogue::Clear();
    ContraptionSaveFixture::TearDown();
  }

  // A record with a single crate, whose id, object and modular lists all have one entry.
  static ContraptionData Record(const std::string& name) {
    ContraptionData data;
    data.name = name;
    data.version = "0.3.8";
    data.objectsIDs = {kCrateId};
    ObjectData object;
    object.scale = {1, 1, 1};
    object.gravity = true;
    data.objects = {object};
    data.modularObjects.resize(1);
    return data;
  }

  // A file the player picks from outside the game.
  std::string Picked(const std::string& file, const ContraptionData& data) {
    std::string path = Paths::temporaryCachePath() + "/" + file;
    // The result can be ignored, as the write below reports a failure if the folder is not there.
    Files::CreateDirectory(Paths::temporaryCachePath());
    EXPECT_TRUE(Files::WriteText(path, data.ToJson()));
    return path;
  }

  // Lists the page in order, cells by their caption and fixed children by object name. Inactive
  // cells are skipped, so only what the player could see is compared.
  std::vector<std::string> Children() const {
    std::vector<std::string> names;
    for (int i = 0; i < loader->content->childCount(); ++i) {
      Transform* child = loader->content->GetChild(i);
      auto* cell = child->GetComponent<ContraptionCell>();
      if (cell && !cell->gameObject()->activeSelf()) continue;
      names.push_back(cell ? cell->nameText->text : child->gameObject()->name);
    }
    return names;
  }

  // The fake picker answers only when told to, so the request has to be made first.
  void Import(std::vector<std::string> paths) {
    loader->LoadSaveFiles();
    picker->Answer(std::move(paths));
    StepFrames(1);  // replaced cells go at the end of the frame
  }

  SpawnManager* spawner = nullptr;
  FakeFilePicker* picker = nullptr;
  FakeShareSheet* sheet = nullptr;
};

TEST_F(ContraptionPageTest, ImportsInstallContraptionFilesAndReplaceCellsOfTheSameName) {
  loader->InitializeContraption(Record("Boat"), "", true, false);
  loader->InitializeContraption(Record("Tower"), "", true, false);
  EXPECT_EQ(Children(), (std::vector<std::string>{"Import", "Boat", "Tower", "Footer 1", "Footer 2", "Footer 3"}));

  LogCapture log;
  // Only the first of the three is installed. "BOAT" matches the "Boat" cell despite its case,
  // notes.txt is refused for its ending, and the last path ends correctly but names a file that
  // does not exist.
  Import({Picked("boat.bsave", Record("BOAT")), Picked("notes.txt", Record("Notes")),
          Picked("bad.bsave", Record("x")) + ".missing.bsave"});
  EXPECT_EQ(Children(), (std::vector<std::string>{"Import", "BOAT", "Tower", "Footer 1", "Footer 2", "Footer 3"}))
      << "replaced at its place";
  EXPECT_EQ(dialogueManager->informationText->text, "BOAT successfully installed");
  // The installed file is named after the record, not after the picked boat.bsave.
  EXPECT_TRUE(Files::IsFile(ContraptionSaving::path() + "BOAT.bsave"));
  EXPECT_FALSE(Files::Exists(Paths::temporaryCachePath() + "/boat.bsave")) << "moved, not copied";
  EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "the unreadable one";
  EXPECT_TRUE(log.Contains(LogLevel::Info, "One or more files were not installed due to incorrect file extension."));
  EXPECT_EQ(loader->loadedContraptions.size(), 2u);
}

TEST_F(ContraptionPageTest, ASingleWrongFileOnlyShowsTheEndingItNeeds) {
  // With a single pick the refusal is shown to the player; in a mixed selection, as in the test
  // above, it goes to the log.
  Import({Picked("notes.txt", Record("Notes"))});
  EXPECT_EQ(dialogueManager->informationText->text, "Error: The save file must end with .bsave");
  EXPECT_TRUE(loader->loadedContraptions.empty());
  picker->permission = false;
  loader->LoadSaveFiles();
  EXPECT_EQ(dialogueManager->informationText->text, "Permission to access files was denied");
  // The one request counted is from the Import at the start of this test.
  EXPECT_TRUE(picker->requests.size() == 1u) << "no picker without permission";
}

TEST_F(ContraptionPageTest, AnImportedNameCannotLeaveTheSavesFolder) {
  Import({Picked("sneaky.bsave", Record("../../outside"))});
  ASSERT_EQ(loader->loadedContraptions.size(), 1u);
  auto* cell = loader->loadedContraptions[0]->GetComponent<ContraptionCell>();
  // The name inside the record is used for the file, so "../../outside" must be stripped of its
  // way out. The folders are compared, since the exact file name does not matter here.
  EXPECT_EQ(std::filesystem::path(cell->contraptionPath).parent_path(),
            std::filesystem::path(ContraptionSaving::path()).parent_path());
  EXPECT_TRUE(Files::IsFile(cell->contraptionPath));
}

TEST_F(ContraptionPageTest, DeletingAsksFirstAndRemovesCellCacheEntryAndFile) {
  ASSERT_TRUE(Files::CreateDirectory(ContraptionSaving::path()));
  std::string path = ContraptionSaving::path() + "Boat.bsave";
  ASSERT_TRUE(Files::WriteText(path, Record("Boat").ToJson()));
  loader->InitializeContraption(Record("Boat"), path, true, false);
  // This path has no file behind it; deleting must still remove the cell and the cache entry.
  loader->InitializeContraption(Record("No file"), ContraptionSaving::path() + "No file.bsave", true, false);
  auto* boat = loader->loadedContraptions[0]->GetComponent<ContraptionCell>();
  boat->DeleteConfirmation();
  EXPECT_EQ(dialogueManager->informationText->text, "Are you sure you want to delete Boat?");
  // The first button confirms the deletion. The second cell is deleted below by a direct call,
  // which skips the question.
  dialogueManager->buttons[0]->Press();
  EXPECT_FALSE(Files::Exists(path));
  ASSERT_EQ(loader->loadedContraptions.size(), 1u);
  loader->loadedContraptions[0]->GetComponent<ContraptionCell>()->DeleteContraption();
  EXPECT_TRUE(loader->loadedContraptions.empty());
  EXPECT_FALSE(cache->contraptionDataCache.contains("No file"));
  EXPECT_FALSE(cache->contraptionDataCache.contains("Boat"));
}

TEST_F(ContraptionPageTest, SharingLeavesTheWorldAndTheClockAsTheyWere) {
  // A value other than 1, so that code which simply resets the clock to normal speed would be
  // caught.
  Time::SetTimeScale(0.5f);
  loader->InitializeContraption(Record("Boat"), ContraptionSaving::path() + "Boat.bsave", true, false);
  // Inactive objects are counted too, so a hidden leftover would also show.
  size_t before = FindObjectsOfType<PhysicalBehaviour>(true).size();
  loader->loadedContraptions[0]->GetComponent<ContraptionCell>()->ShareContraption();
  EXPECT_EQ(FindObjectsOfType<PhysicalBehaviour>(true).size(), before);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  ASSERT_EQ(sheet->requests.size(), 1u);
  const ShareRequest& request = sheet->requests[0];
  EXPECT_EQ(request.text, "Boat");
  ASSERT_EQ(request.files.size(), 2u);
  EXPECT_TRUE(Files::IsFile(request.files[1]));
  sheet->Close(false);
  EXPECT_FALSE(Files::Exists(request.files[1])) << "the picture goes when the sheet closes";
  // The time scale is global and would otherwise carry over into later tests.
  Time::SetTimeScale(1);
}

TEST_F(ContraptionPageTest, TheCacheFillsThePageTenAFrameUnmirrored) {
  // Twelve records at ten a frame need two frames: 10 cells after the first, 12 after the second.
  for (int i = 0; i < 12; ++i) cache->StoreContraption(Record("C" + std::to_string(i)), nullptr);
  cache->SetContraptionsReady();
  // The flip applies to spawning; the pictures on the page must keep a positive x scale.
  spawner->isFlipped = true;
  StepFrames(1);
  EXPECT_EQ(loader->loadedContraptions.size(), 10u);
  StepFrames(1);
  EXPECT_EQ(loader->loadedContraptions.size(), 12u);
  EXPECT_GT(loader->loadedContraptions[0]->image->localScale().x, 0);
  // StoreContraption is given no path here, so the cell's path has to come from the saves folder
  // and the record's name.
  EXPECT_EQ(loader->loadedContraptions[0]->GetComponent<ContraptionCell>()->contraptionPath,
            ContraptionSaving::path() + "C0.bsave");
}

}  // namespace
}  // namespace game
