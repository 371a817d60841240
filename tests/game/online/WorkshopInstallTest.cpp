/*
 * Takes a workshop work from selection to files on disk and back, against the loopback service and
 * a fake advertising service. Held publishes one work and opens the window, AddWorkPage adds the
 * controls through which an install reports, and the tests then select, install and uninstall
 * while checking buttons, texts, folders and the mod cache. Held has to come before AddWorkPage,
 * because the page hangs under the window that Held builds, and the page has to exist before
 * SelectWork. Downloads end on later frames, so their results are awaited with Pump.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Record.h"
#include "engine/platform/IAdvertising.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture2D.h"
#include "game/core/Utility.h"
#include "game/editors/ItemSaving.h"
#include "game/editors/MapSaving.h"
#include "game/scene/ContraptionSaving.h"
#include "game/scene/ModDatabase.h"
#include "game/shell/AdvertisementManager.h"
#include "engine/object/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scene/Inventory.h"
#include "game/tools/ItemCell.h"
#include "tests/game/online/WorkshopFixture.h"

using namespace engine;

namespace game::testing {
namespace {

// Rewarded advertisements that are ready when the test says and always pay out.
class FakeAds : public IAdvertising {
 public:
  bool ready = true;
  int loads = 0;
  int shows = 0;
  void Initialize(std::function<void(bool)> done) override { done(true); }
  // Reports success before returning, and `ready` is left alone: loading an advertisement does not
  // make one ready unless the test says so.
  void Load(AdKind, std::function<void(bool, const std::string&)> done) override {
    ++loads;
    done(true, "");
  }
  bool IsReady(AdKind) const override { return ready; }
  // Reward and close are both reported before Show returns, reward first, so a test can check the
  // outcome straight after the button press without stepping a frame.
  void Show(AdKind, AdCallbacks callbacks) override {
    ++shows;
    if (callbacks.onReward) callbacks.onReward();
    if (callbacks.onClosed) callbacks.onClosed();
  }
};

// The uuid follows from the name, so tests can look up "One-uuid" for the mod "One". The texture
// is a real encoded PNG.
ModItemData Mod(const std::string& name) {
  ModItemData mod;
  mod.name = name;
  mod.uuid = name + "-uuid";
  mod.textures.push_back({*(*Texture2D::Create(2, 2))->EncodeToPNG(), 100, 0});
  return mod;
}

class WorkshopInstallTest : public WorkshopFixture {
 protected:
  void SetUp() override {
    WorkshopFixture::SetUp();
    auto owned = std::make_unique<FakeAds>();
    // Platform takes ownership on the next line; this raw pointer only lets the test steer the
    // fake, and is valid until TearDown resets Platform.
    ads = owned.get();
    // The fake is in place before the AdvertisementManager is added, so the manager cannot come up
    // without it.
    Platform::SetAdvertising(std::move(owned));
    GameObject* services = GameObject::Create("Services");
    adManager = services->AddComponent<AdvertisementManager>();
    cache = services->AddComponent<ModDatabase>();
    // All files are fetched through one path, so the file is chosen by the "fileUrl" in the
    // request's body. This runs on a server thread, hence the lock around `files`.
    Serve("/fetch-workshop-file", [this](const SeenRequest& r, int) {
      std::string url = Json::parse(r.body)["fileUrl"];
      std::lock_guard lock(filesMutex);
      auto it = files.find(url);
      // An address that is not in `files` answers 404, which is how a test makes a download fail.
      return it == files.end() ? Reply{404, "gone"} : Reply{200, it->second, "application/octet-stream"};
    });
    Serve("/increment-downloads", Reply{200, "{}"});
  }
  void TearDown() override {
    // The base goes first, so requests in flight are cancelled while the fake advertising service
    // still exists. `ads` must not be used after the reset.
    WorkshopFixture::TearDown();
    Platform::Reset();
  }
  // A work of the given files, each served with `body`, held and shown by the browser.
  WorkshopCard* Held(int id, std::vector<WorkshopFile> entries, const std::string& body = "{}") {
    WorkshopItem item = Work(id);
    item.files = std::move(entries);
    {
      // The lock ends with this block. Holding it during the Pump below would block the file
      // handler, which takes the same mutex on a server thread.
      std::lock_guard lock(filesMutex);
      for (const WorkshopFile& f : item.files) files[f.filePath] = body;
    }
    // The page is served before the window is built, because opening the window is what requests
    // it.
    Serve("/fetch-workshop-data-paged", Reply{200, PageJson({item}, 1)});
    BuildWindow();
    // EXPECT and not ASSERT, since gtest's fatal assertions cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(Pump([&] { return !manager->cachedItems.empty(); }));
    // The card still belongs to the manager; the caller only borrows it.
    return manager->cachedItems.front().second.get();
  }
  // A button that was never assigned counts as not showing.
  bool Showing(const Ref<Button>& button) { return button && button->gameObject()->activeSelf(); }
  // Installs the selected work and waits for the success display to settle.
  void InstallAndSettle() {
    // Expects nothing to stand between the call and the download: if an advertisement or a version
    // warning is due, a dialogue waits for an answer and the Pump below fails.
    manager->TryInstallWork();
    // Text and flag are awaited together, so the helper does not return while the install is still
    // marked as running. A failure here ends only the helper; the test itself goes on.
    ASSERT_TRUE(Pump([&] { return manager->informationText->text == "Installed Succesfully!" && !manager->isInstallingFile; }));
  }
  // BuildWindow leaves these fields unset, so a test that selects or installs a work calls this
  // first. It needs windowObject.
  void AddWorkPage() {
    GameObject* page = GameObject::Create("WorkPage", windowObject->transform());
    manager->workPage = page;
    manager->installButton = GameObject::Create("Install", page->transform())->AddComponent<Button>();
    manager->installGroup = manager->installButton->gameObject()->AddComponent<CanvasGroup>();
    manager->uninstallButton = GameObject::Create("Uninstall", page->transform())->AddComponent<Button>();
    manager->uninstallGroup = manager->uninstallButton->gameObject()->AddComponent<CanvasGroup>();
    GameObject* info = GameObject::Create("Info", page->transform());
    manager->informationText = info->AddComponent<Text>();
    manager->informationGroup = info->AddComponent<CanvasGroup>();
    GameObject* progress = GameObject::Create("Progress", page->transform());
    manager->progressBar = progress->AddComponent<Slider>();
    manager->progressGroup = progress->AddComponent<CanvasGroup>();
    manager->workTitleText = GameObject::Create("Title", page->transform())->AddComponent<Text>();
    manager->workTypeText = GameObject::Create("Type", page->transform())->AddComponent<Text>();
    manager->workFilesText = GameObject::Create("Files", page->transform())->AddComponent<Text>();
    manager->adWarning = GameObject::Create("AdWarning", page->transform());
  }

  FakeAds* ads = nullptr;
  AdvertisementManager* adManager = nullptr;
  ModDatabase* cache = nullptr;
  std::mutex filesMutex;
  std::map<std::string, std::string> files;
};

TEST_F(WorkshopInstallTest, AWorkWhoseFilesAreAllHereOpensAsInstalled) {
  WorkshopCard* card = Held(1, {{"Red_car.bmod", "f/1.bmod", "2 KB"}, {"Blue_car.bmod", "f/2.bmod", "3 KB"}});
  AddWorkPage();
  Files::CreateDirectory(ItemSaving::path());
  // The work lists "Red_car.bmod" but the file on disk is "Red car.bmod": underscores become
  // spaces in the installed name.
  ASSERT_TRUE(Files::WriteText(ItemSaving::path() + "Red car.bmod", "{}"));
  manager->SelectWork(card);
  EXPECT_TRUE(Showing(manager->installButton)) << "one file of two is not enough";
  EXPECT_EQ(manager->workFilesText->text, "Files:\nRed_car.bmod (2 KB)\nBlue_car.bmod (3 KB)\n");
  EXPECT_EQ(manager->workTypeText->text, "Type: Mod");
  ASSERT_TRUE(Files::WriteText(ItemSaving::path() + "Blue car.bmod", "{}"));
  // Cleared so that selecting the same card counts as a fresh selection and the folder is looked
  // at again, now with both files there.
  manager->selectedCard = nullptr;
  manager->SelectWork(card);
  EXPECT_TRUE(Showing(manager->uninstallButton));
  EXPECT_FALSE(Showing(manager->installButton));
  EXPECT_EQ(manager->informationText->text, "This modification is already installed");
  EXPECT_EQ(card->transform()->localScale().x, 0.95f);
}

// The install count runs 0, 1 after the free install, 0 after the reward, and then from a forced 1
// to 2 when no advertisement is ready.
TEST_F(WorkshopInstallTest, EverySecondInstallAsksForARewardedAdvertisementWhenOneIsReady) {
  WorkshopCard* card = Held(2, {{"Tank.bmod", "f/tank.bmod", "1 KB"}}, Records::ToJson(Mod("Tank")));
  AddWorkPage();
  manager->SelectWork(card);
  InstallAndSettle();
  EXPECT_EQ(manager->currentInstalls, 1);
  EXPECT_FALSE(dialogue->dialogueWindow->activeSelf()) << "the first install is free";
  manager->UninstallWork();
  // Uninstalling uses the same busy flag as installing, so this waits for the removal to end.
  ASSERT_TRUE(Pump([&] { return !manager->isInstallingFile; }));
  EXPECT_FALSE(Files::Exists(ItemSaving::path() + "Tank.bmod"));

  manager->TryInstallWork();
  ASSERT_TRUE(dialogue->dialogueWindow->activeSelf());
  EXPECT_EQ(dialogue->informationText->text, "To install this work, you need to watch an advertisement until the end");
  EXPECT_EQ(dialogue->buttonsText[0]->text, "Watch Now");
  dialogue->buttons[0]->Press();
  EXPECT_EQ(ads->shows, 1);
  EXPECT_EQ(manager->currentInstalls, 0) << "a reward starts the count again";
  // Waits for the file itself, because the press on the dialogue, and not InstallAndSettle,
  // started this install.
  ASSERT_TRUE(Pump([&] { return Files::IsFile(ItemSaving::path() + "Tank.bmod") && !manager->isInstallingFile; }));
  EXPECT_TRUE(adManager->isRewardedCooldown);

  // Without an advertisement ready the install goes ahead and one is asked for.
  manager->UninstallWork();
  ASSERT_TRUE(Pump([&] { return !manager->isInstallingFile; }));
  // A count of 1 makes an advertisement due again, and the cooldown left by the last one is
  // cleared, so `ready` being false is the only thing that keeps it from showing.
  manager->currentInstalls = 1;
  adManager->isRewardedCooldown = false;
  ads->ready = false;
  int loads = ads->loads;
  InstallAndSettle();
  EXPECT_EQ(ads->shows, 1);
  EXPECT_GT(ads->loads, loads);
  EXPECT_EQ(manager->currentInstalls, 2);
}

TEST_F(WorkshopInstallTest, AWorkFromANewerGameWarnsOnceAndContinueInstalls) {
  WorkshopCard* card = Held(3, {{"Future.bmod", "f/future.bmod", "1 KB"}}, Records::ToJson(Mod("Future")));
  AddWorkPage();
  WorkshopDataLoader::WorkshopSettings settings;
  settings.compareVersion = true;
  // A limit of 5, here and in installsToAd, keeps the advertisement question out of the way, so
  // the dialogue that opens can only be the version warning.
  settings.installsForAd = 5;
  manager->currentSettings = settings;
  manager->installsToAd = 5;
  card->itemData.version = "99.1";
  manager->SelectWork(card);
  manager->TryInstallWork();
  ASSERT_TRUE(dialogue->dialogueWindow->activeSelf());
  EXPECT_EQ(dialogue->informationText->text, "Warning: This content was built using game version 99.1, while you're on " +
                                                 Utility::GetGameVersion() +
                                                 "\nCompatibility is not guaranteed.Consider updating your game");
  EXPECT_FALSE(manager->isInstallingFile);
  dialogue->buttons[0]->Press();
  // The press starts the install at once, without a frame in between; the file follows later.
  EXPECT_TRUE(manager->isInstallingFile) << "Continue installs without asking again";
  ASSERT_TRUE(Pump([&] { return Files::IsFile(ItemSaving::path() + "Future.bmod"); }));
}

// The file "Car_pack.bmod" is known to the cache as "Car pack", and both members resolve to that
// one name. Two members still make one preloaded file, and removing it takes both registrations
// away.
TEST_F(WorkshopInstallTest, AnInstalledPackRegistersEveryMemberUnderThePackFileName) {
  ModItemData pack = Mod("Pack");
  pack.combinedMods = {Mod("One"), Mod("Two")};
  WorkshopCard* card = Held(4, {{"Car_pack.bmod", "f/pack.bmod", "5 KB"}}, Records::ToJson(pack));
  AddWorkPage();
  manager->SelectWork(card);
  InstallAndSettle();
  std::string fileName;
  ASSERT_TRUE(cache->TryGetModFileName("One-uuid", fileName));
  EXPECT_EQ(fileName, "Car pack");
  EXPECT_TRUE(cache->TryGetModFileName("Two-uuid", fileName));
  EXPECT_EQ(cache->GetPreloadedFiles().size(), 1u);
  EXPECT_TRUE(Showing(manager->uninstallButton));

  manager->UninstallWork();
  ASSERT_TRUE(Pump([&] { return !manager->isInstallingFile; }));
  EXPECT_FALSE(cache->TryGetModFileName("One-uuid", fileName));
  EXPECT_TRUE(cache->GetPreloadedFiles().empty());
  EXPECT_EQ(manager->informationText->text, "Deleted successfully");
  EXPECT_TRUE(Showing(manager->installButton));
}

TEST_F(WorkshopInstallTest, AFailedDownloadBringsTheInstallButtonBackAndAWorkWithoutFilesIsRefused) {
  WorkshopCard* card = Held(5, {{"Lost.bmod", "f/lost.bmod", "1 KB"}});
  {
    std::lock_guard lock(filesMutex);
    // Held registered the file's address a moment ago; emptying the table turns the download into
    // a 404.
    files.clear();
  }
  AddWorkPage();
  manager->SelectWork(card);
  manager->TryInstallWork();
  ASSERT_TRUE(Pump([&] { return !manager->isInstallingFile; }));
  // The busy flag drops before the display has settled, so these frames give the install button
  // time to return.
  StepFrames(60);
  EXPECT_EQ(manager->informationText->text, "Download failed :(\nCheck your connection and try again");
  EXPECT_TRUE(Showing(manager->installButton));
  EXPECT_TRUE(manager->closeButton->interactable());

  LogCapture log;
  // Each entry lacks one half: the first has no name, the second no address. The index in the log
  // counts from 0, so "index 1" is the entry "Nameless.bmod".
  card->itemData.files = {{"", "f/x.bmod", "1 KB"}, {"Nameless.bmod", "", "1 KB"}};
  // Emptied so that the message checked below must come from the second attempt and not from the
  // failed download.
  manager->informationText->text.clear();
  ads->ready = false;  // the failed install counted, so an advertisement would be due
  manager->TryInstallWork();
  EXPECT_FALSE(manager->isInstallingFile) << "nothing would ever end an install without one valid file";
  EXPECT_EQ(manager->informationText->text, "Download failed :(\nCheck your connection and try again");
  EXPECT_TRUE(log.Contains("[Workshop] Skipping invalid file entry at index 1 for item 5"));
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(WorkshopInstallTest, AModInstalledInASandboxGetsItsSpawnCellsAndLosesThemWithTheFile) {
  // Registered again under the name SetUp used, this time with a SpriteRenderer on the object.
  Templates::Register("WorkshopTest.Crate", [](GameObject& root) { root.AddComponent<SpriteRenderer>(); });
  GameObject* scene = GameObject::Create("Inventory");
  scene->SetActive(false);
  auto* inventory = scene->AddComponent<Inventory>();
  inventory->inventoryCategories.push_back({ItemCategory::Prop, scene->transform(), scene->transform()});
  GameObject* cell = GameObject::Create("Cell", scene->transform());
  cell->SetActive(false);
  cell->AddComponent<ItemCell>();
  inventory->template_ = cell;
  auto crate = std::make_shared<ItemData>();
  crate->prefab = "WorkshopTest.Crate";
  inventory->spawnableItems = {crate};
  // Switched on only now, so the inventory wakes with its category, cell template and crate
  // already set.
  scene->SetActive(true);

  ModItemData pack = Mod("Pack");
  pack.combinedMods = {Mod("One"), Mod("Two")};
  WorkshopCard* card = Held(6, {{"Crate_pack.bmod", "f/crates.bmod", "5 KB"}}, Records::ToJson(pack));
  AddWorkPage();
  manager->SelectWork(card);
  InstallAndSettle();
  // Entries can be empty once their cell is destroyed, and the crate's own cell is not a mod, so
  // neither is counted. After the install that leaves 2, for "One" and "Two".
  auto live = [&] {
    size_t count = 0;
    for (auto& c : inventory->spawnedCells) count += c && c->isMod ? 1 : 0;
    return count;
  };
  EXPECT_EQ(live(), 2u);
  manager->UninstallWork();
  ASSERT_TRUE(Pump([&] { return !manager->isInstallingFile; }));
  EXPECT_EQ(live(), 0u);
  EXPECT_TRUE(cache->GetPreloadedFiles().empty()) << "the next scene does not bring it back";
}

}  // namespace
}  // namespace game::testing
