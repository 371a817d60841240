/*
 * Drives the workshop window as a player would, with injected mouse input, against a real server
 * on the loopback interface. The set-up starts the server and passes its address and key to the
 * game through environment variables, then each test loads a scene, clicks buttons by their
 * captions and pumps frames until the window reaches the awaited state. Tests of bad replies put
 * an intercept in the server that answers chosen requests in its stead. Since the server answers
 * on its own thread, results are waited for with a condition rather than after a fixed number of
 * frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "content/Content.h"
#include "content/scenes/MenuScene.h"
#include "tests/content/scenes/PngClaiming.h"
#include "content/scenes/OnlineServices.h"
#include "content/scenes/SandboxScene.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Jpg.h"
#include "engine/io/Png.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/io/Prefs.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/net/Network.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/editors/ItemSaving.h"
#include "game/online/QuestionBehaviour.h"
#include "game/online/WeeklyArtTemplate.h"
#include "game/online/WeeklyArtsLoader.h"
#include "game/online/WorkshopCard.h"
#include "game/online/WorkshopInstallsManager.h"
#include "game/online/WorkshopManager.h"
#include "game/scene/Inventory.h"
#include "game/scene/ModDatabase.h"
#include "game/tools/DragCell.h"
#include "tests/content/scenes/HeadlessScreen.h"
#include "tools/workshop-server/SampleWorks.h"
#include "tools/workshop-server/WorkshopServer.h"

namespace content {
namespace {

namespace fs = std::filesystem;
using engine::Files;
using engine::GameObject;
using engine::Vec2;
using game::WorkshopManager;

// The server is built with this key and the game reads the same one from the environment, so the
// two have to match.
constexpr const char* kKey = "local-test-key";

using testing::PngClaiming;

// The real menu and sandbox at 1280 x 720, talking to the local workshop server with its
// sample works; the player acts through injected mouse presses on the interface.
class WorkshopWindowTest : public ::testing::Test {
 protected:
  // The order matters: the works must exist before the server is built on them, its URL is read
  // once it has started, and both variables are set before the content is registered and any scene
  // loads.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testing::StartHeadlessDrawing());
    // The loopback server counts as the network, whatever the machine's interfaces.
    engine::Network::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // A static flag outlives the test that set it, so it is put back for each test in the same
    // process.
    game::WorkshopCard::isCacheCleaned = false;
    works = engine.dataFolder() / "server works";
    ASSERT_TRUE(workshopserver::MakeSampleWorks(works).ok());
    server = std::make_unique<workshopserver::WorkshopServer>(works, kKey);
    ASSERT_TRUE(server->Start().ok());
    setenv(kServerUrlVariable, server->url().c_str(), 1);
    setenv(kApiKeyVariable, kKey, 1);
    RegisterContent();
  }
  // The client's requests are shut down before the server they talk to. The variables and the
  // reachability override belong to the whole process and would otherwise carry over into the next
  // test.
  void TearDown() override {
    engine::Http::Shutdown();
    server->Stop();
    unsetenv(kServerUrlVariable);
    unsetenv(kApiKeyVariable);
    engine::Network::SetReachabilityOverride(std::nullopt);
    engine::Graphics::DetachFromFrameLoop();
  }

  void Load(const char* scene) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(scene));
    engine.StepSeconds(1);
  }
  // Steps frames, giving the server's thread a moment each, until `done` or a minute of
  // wall time (a headless frame is slow on a busy machine).
  bool Pump(const std::function<bool()>& done, double wallSeconds = 60) {
    // The limit runs on the wall clock, not engine time, because the server works in real time.
    // The condition is tested before the first step, so one that already holds costs no frame.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      engine.StepFrame();
    }
    return true;
  }
  // Presses at the middle of the object's rectangle. Press and release each get a frame of their
  // own, so the interface sees the button go down and come up again. Whatever lies on top at that
  // point takes the click, which is why cards are scrolled into view first.
  void ClickObject(GameObject* target) {
    ASSERT_NE(target, nullptr);
    auto corners = target->GetComponent<engine::RectTransform>()->GetWorldCorners();
    engine::Input::InjectMouseMove({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    engine::Input::InjectMouseButton(0, true);
    engine.StepFrame();
    engine::Input::InjectMouseButton(0, false);
    engine.StepFrame();
  }
  // The shown button whose caption reads `caption`, under `root` when given.
  static engine::Button* Captioned(const std::string& caption, GameObject* root = nullptr) {
    // Matches the whole caption and skips texts that are hidden, then climbs from the text to the
    // nearest button above it. The first match wins, so pass a root where a caption may occur
    // twice. Gives null when nothing matches.
    std::vector<engine::Text*> texts = root ? root->GetComponentsInChildren<engine::Text>()
                                            : engine::FindObjectsOfType<engine::Text>();
    for (engine::Text* text : texts) {
      if (text->text != caption || !text->gameObject()->activeInHierarchy()) continue;
      for (engine::Transform* t = text->transform(); t; t = t->parent())
        if (auto* button = t->gameObject()->GetComponent<engine::Button>()) return button;
    }
    return nullptr;
  }
  void Click(const std::string& caption, GameObject* root = nullptr) {
    engine::Button* button = Captioned(caption, root);
    ASSERT_NE(button, nullptr) << caption;
    ClickObject(button->gameObject());
  }
  static WorkshopManager* Window() { return WorkshopManager::Instance; }
  // Opens the window with its own button and waits for a full first page.
  void OpenWorkshop() {
    Click("Workshop");
    ASSERT_NE(Window(), nullptr);
    // Twenty cards make a full page. The close button is waited for as well, so that the window is
    // ready for the next click and not merely filled.
    ASSERT_TRUE(Pump([] { return Window()->GetActiveCards() == 20 && Window()->closeButton->interactable(); }));
  }
  // Whether the card lies whole inside the list's view and a press at its middle lands on it.
  static bool Reachable(game::WorkshopCard* card) {
    // The bounds allow one pixel of slack for rounding. The ray's first hit may be a child such as
    // the cover or the title, so its parents are searched for the card; a card hidden under
    // another element fails here even when its rectangle is inside the view.
    auto c = card->GetComponent<engine::RectTransform>()->GetWorldCorners();
    auto v = Window()->worksScroll->viewport->GetWorldCorners();
    if (c[0].y < v[0].y - 1 || c[2].y > v[2].y + 1 || c[0].x < v[0].x - 1 || c[2].x > v[2].x + 1) return false;
    auto hits = engine::EventSystem::RaycastAll({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    if (hits.empty()) return false;
    for (engine::Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
      if (t == card->transform()) return true;
    return false;
  }
  // Turns the wheel with the pointer at the middle of the list, as a player would, until
  // the card is in view.
  void ScrollIntoView(game::WorkshopCard* card) {
    auto v = Window()->worksScroll->viewport->GetWorldCorners();
    engine::Input::InjectMouseMove({(v[0].x + v[2].x) / 2, (v[0].y + v[2].y) / 2});
    // A card whose bottom edge is under the view's needs the wheel turned down, any other card
    // needs it turned up. It gives up quietly after 100 turns, so callers check Reachable
    // afterwards.
    for (int i = 0; i < 100 && !Reachable(card); ++i) {
      bool below = card->GetComponent<engine::RectTransform>()->GetWorldCorners()[0].y < v[0].y;
      engine::Input::InjectMouseWheel({0, below ? -1.0f : 1.0f});
      engine.StepFrame();
    }
  }
  // Looks only at the cards of the page now shown, and gives null when none has the title.
  game::WorkshopCard* CardTitled(const std::string& title) {
    for (auto& card : Window()->activeCards)
      if (card && card->itemData.title == title) return card.get();
    return nullptr;
  }
  void OpenWork(const std::string& title) {
    game::WorkshopCard* card = CardTitled(title);
    ASSERT_NE(card, nullptr) << title;
    ScrollIntoView(card);
    ASSERT_TRUE(Reachable(card)) << title;
    ClickObject(card->gameObject());
    // Shows that the click landed on the wanted card and not on a neighbour, before the tests read
    // the work page.
    ASSERT_EQ(Window()->selectedCard.get(), card);
    engine.StepSeconds(0.3);
  }
  std::string Information() const { return Window()->informationText->text; }
  // The name is compared without its extension: a mod saved as "Sample Crate 13.bmod" is counted
  // under "Sample Crate 13". It needs an Inventory, so a test that may run in the menu checks for
  // one first.
  size_t ModCells(const std::string& fileName) const {
    size_t count = 0;
    for (auto& cell : game::Inventory::Instance->spawnedCells)
      if (cell && cell->isMod && cell->modFileName == fileName) ++count;
    return count;
  }
  std::string ServerErrorText() const {
    return Window()->serverErrorPanel->GetComponentInChildren<engine::Text>(true)->text;
  }

  // Members are destroyed in reverse order, so the server goes before the engine, in whose data
  // folder its works lie.
  engine::TestEngine engine;
  fs::path works;
  std::unique_ptr<workshopserver::WorkshopServer> server;
};

TEST_F(WorkshopWindowTest, TheMenuOpensTheWorkshopWhosePagesAndWorkPageComeFromTheServer) {
  Load(kMenuScene);
  OpenWorkshop();
  EXPECT_EQ(Window()->mainLabel->text, "Workshop") << "the title comes from the workshop settings";
  EXPECT_EQ(Window()->activeCards.front()->itemData.title, "Sample Crate 13") << "most downloaded first";
  ASSERT_TRUE(Pump([] { return Window()->nextButton->interactable(); })) << "once every cover is in";
  auto shot = engine::Graphics::Screenshot("workshop_browser.png");
  EXPECT_TRUE(shot.ok()) << shot.error();
  // Every card of the full page can be brought into view, down to the last one.
  for (auto& card : Window()->activeCards) {
    ScrollIntoView(card.get());
    EXPECT_TRUE(Reachable(card.get())) << card->itemData.title;
  }
  game::WorkshopCard* last = Window()->activeCards.back().get();
  ClickObject(last->gameObject());
  EXPECT_EQ(Window()->selectedCard.get(), last);
  engine.StepSeconds(0.3);
  EXPECT_EQ(Window()->workTitleText->text, last->itemData.title);

  OpenWork("Flat Island");
  EXPECT_EQ(Window()->workTitleText->text, "Flat Island");
  EXPECT_EQ(Window()->workTypeText->text, "Type: Map");
  EXPECT_NE(Window()->workFilesText->text.find("Flat_Island.bmap"), std::string::npos);
  EXPECT_TRUE(Window()->installButton->gameObject()->activeSelf());
  shot = engine::Graphics::Screenshot("workshop_work_page.png");
  EXPECT_TRUE(shot.ok()) << shot.error();
  Click("Install");
  // The file is saved under the work's title, with a space, though the server lists it as
  // Flat_Island.bmap.
  std::string map = engine::Paths::persistentDataPath() + "/Maps/Flat Island.bmap";
  // Both conditions are needed, because the file may be on disk while the window is still
  // finishing the install.
  ASSERT_TRUE(Pump([&] { return Files::IsFile(map) && !Window()->isInstallingFile; }));
  EXPECT_EQ(Information(), "Installed Succesfully!");
  EXPECT_NE(Captioned("Flat Island", GameObject::Find("Custom Maps")), nullptr) << "the menu lists the map at once";
  // The count is awaited on its own, since the report of the download may reach the server after
  // the install has ended. Exactly one is expected for one install.
  ASSERT_TRUE(Pump([&] { return server->RequestCount("/increment-downloads") == 1; }));

  ClickObject(Window()->nextButton->gameObject());
  // The sample works fill one page of 20 and leave 5 for the second, hence two pages in all.
  ASSERT_TRUE(Pump([] { return Window()->currentPage == 2 && Window()->GetActiveCards() == 5; }));
  EXPECT_EQ(Window()->totalPages, 2);

  Click("Close");
  ASSERT_TRUE(Pump([] { return !Window()->gameObject()->activeSelf(); }));
}

TEST_F(WorkshopWindowTest, AModInstalledFromTheSpawnMenuGetsItsCellAndLosesItWithTheUninstall) {
  Load(kSandboxScene);
  OpenWorkshop();
  OpenWork("Sample Crate 13");
  Click("Install");
  std::string file = game::ItemSaving::path() + "Sample Crate 13.bmod";
  ASSERT_TRUE(Pump([&] { return Files::IsFile(file) && !Window()->isInstallingFile; }));
  // One cell exactly: none would mean the spawn menu wasn't refreshed, two that the mod was added
  // twice.
  EXPECT_EQ(ModCells("Sample Crate 13"), 1u) << "in the spawn menu without reloading the scene";

  ASSERT_TRUE(Pump([] { return Window()->uninstallButton->gameObject()->activeSelf(); }));
  engine.StepSeconds(1.5);
  Click("Uninstall");
  // An uninstall is waited for through the same flag as an install.
  ASSERT_TRUE(Pump([] { return !Window()->isInstallingFile; }));
  EXPECT_EQ(Information(), "Deleted successfully");
  EXPECT_FALSE(Files::Exists(file));
  EXPECT_EQ(ModCells("Sample Crate 13"), 0u);

  Click("Installed");
  auto* installs = game::WorkshopInstallsManager::Instance;
  ASSERT_NE(installs, nullptr);
  ASSERT_TRUE(Pump([&] { return installs->isCardsLoaded && Window()->closeButton->interactable(); }));
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the amount open.
  EXPECT_EQ(installs->totalSpaceText->text.rfind("Total Space Used: ", 0), 0u);
  Click("Browse");
  EXPECT_TRUE(Window()->mainPage->activeSelf());
}

TEST_F(WorkshopWindowTest, TheWeeklyArtsShowEveryPictureAndAHelpQuestionUnfoldsItsAnswer) {
  Load(kMenuScene);
  Click("Weekly arts");
  auto* loader = engine::FindObjectOfType<game::WeeklyArtsLoader>();
  ASSERT_NE(loader, nullptr);
  // Waits for all three pictures, because the sprites checked below are there only after their
  // downloads.
  ASSERT_TRUE(Pump([&] { return loader->imagesLoaded == 3; }));
  EXPECT_TRUE(loader->artsParent->activeSelf());
  auto views = loader->artsParent->GetComponentsInChildren<game::WeeklyArtTemplate>();
  ASSERT_EQ(views.size(), 3u);
  EXPECT_EQ(views[0]->author->text, "Made by Mira");
  EXPECT_NE(views[0]->image->sprite, nullptr);
  Click("Back");
  EXPECT_FALSE(loader->gameObject()->activeSelf());

  OpenWorkshop();
  Click("Help");
  ASSERT_TRUE(Window()->faqPage->activeSelf());
  auto entries = Window()->faqPage->GetComponentsInChildren<game::QuestionBehaviour>();
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[0]->questionText->text, "1. What is the workshop?");
  // The answer is checked as hidden first, otherwise the click below would prove nothing.
  EXPECT_FALSE(entries[0]->answerText->gameObject()->activeSelf());
  ClickObject(entries[0]->button->gameObject());
  EXPECT_TRUE(entries[0]->answerText->gameObject()->activeSelf());
  EXPECT_NE(entries[0]->answerText->text.find("share"), std::string::npos);
}

TEST_F(WorkshopWindowTest, WithTheServerStoppedTheWindowSaysSoAndTheGameGoesOn) {
  // Stopped before the scene loads, so the very first request is already refused.
  server->Stop();
  Load(kMenuScene);
  Click("Workshop");
  // Measured in engine time, so a slow machine doesn't spoil the bound of 8 seconds, while Pump's
  // own limit is wall time.
  double started = engine.now();
  // The window's instance may not exist in the first frames, so it is tested before its panel is
  // touched.
  ASSERT_TRUE(Pump([] { return WorkshopManager::Instance && WorkshopManager::Instance->serverErrorPanel->activeSelf(); }));
  EXPECT_LT(engine.now() - started, 8.0) << "three refused tries and their waits, no more";
  EXPECT_NE(ServerErrorText().find("Couldn't connect to the server."), std::string::npos) << ServerErrorText();
  Click("Close");
  ASSERT_TRUE(Pump([] { return !Window()->gameObject()->activeSelf(); }));
  Click("Weekly arts");
  auto* loader = engine::FindObjectOfType<game::WeeklyArtsLoader>();
  ASSERT_TRUE(Pump([&] { return loader->loadingText->text == "Failed to load weekly arts"; }));
}

// What the server sends instead of a page of works, and what the window then says.
struct BadPage {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  std::function<void(httplib::Response&)> reply;
  const char* shown;
};

class WorkshopBadReplyTest : public WorkshopWindowTest, public ::testing::WithParamInterface<BadPage> {};

TEST_P(WorkshopBadReplyTest, ABrokenPageReplyEndsInAClearMessage) {
  auto reply = GetParam().reply;
  // An intercept that returns true has given the answer itself; false leaves the request to the
  // server. The reply is captured by value because the handler runs later, on the server's side.
  server->SetIntercept([reply](const httplib::Request& req, httplib::Response& res) {
    if (req.path != "/fetch-workshop-data-paged") return false;
    reply(res);
    return true;
  });
  Load(kMenuScene);
  Click("Workshop");
  ASSERT_TRUE(Pump([] { return WorkshopManager::Instance && WorkshopManager::Instance->serverErrorPanel->activeSelf(); }));
  EXPECT_NE(ServerErrorText().find(GetParam().shown), std::string::npos) << ServerErrorText();
  // A broken reply must not leave a half-filled page behind the message.
  EXPECT_EQ(Window()->GetActiveCards(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, WorkshopBadReplyTest,
    ::testing::Values(
        BadPage{"CutShort", [](httplib::Response& res) { res.set_content(R"({"data":[{"id":1,"title":"Cr)", "application/json"); },
                "Received an unexpected response from the server."},
        // 100 MB streamed: the client stops reading at its cap, so neither side holds it whole.
        BadPage{"HundredMegabytes",
                [](httplib::Response& res) {
                  // The size is 104,857,600 bytes. At no more than 65,536 bytes a call, the whole
                  // body would take 1,600 calls.
                  res.set_content_provider(size_t{100} << 20, "application/json",
                                           [](size_t offset, size_t length, httplib::DataSink& sink) {
                                             std::string chunk(std::min<size_t>(length, 1 << 16), ' ');
                                             // The write fails once the client has hung up, and
                                             // passing that on as false ends the stream early.
                                             return sink.write(chunk.data(), chunk.size());
                                           });
                },
                "Couldn't load the workshop."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkshopWindowTest, AHugeCoverAndAFileNameLeadingOutOfItsFolderHurtNothing) {
  // At four bytes a pixel, a picture of 16384 x 16384 would take 1 GiB once decoded, while the
  // bytes sent here are few. The string copies them, so nothing points into the temporary
  // afterwards.
  std::string huge(reinterpret_cast<const char*>(PngClaiming(16384, 16384).data()), PngClaiming(16384, 16384).size());
  server->SetIntercept([huge](const httplib::Request& req, httplib::Response& res) {
    if (req.path == content::kCoverPath && req.get_param_value("coverPath") == "covers/21.png") {
      res.set_content(huge, "image/png");
      return true;
    }
    if (req.path == "/fetch-workshop-data-paged") {
      game::WorkshopDataLoader::WorkshopResponse page;
      game::WorkshopItem work;
      work.id = 77;
      work.title = "Escape";
      work.type = "mod";
      work.coverUrl = "covers/1.png";
      // The name climbs three folders, but the path to fetch is a real sample file, so the
      // download itself succeeds and only the choice of where to save it is put to the test.
      work.files = {{"../../../Escape.bmod", "files/Sample_Crate_1.bmod", "1 KB"}};
      page.data.push_back(work);
      // Ids 3 to 21 give 19 fillers, which with the work above make the full page of 20 the test
      // waits for. Only the last has the cover path that is answered with the huge picture.
      for (int id = 3; id <= 21; ++id) {
        game::WorkshopItem filler = work;
        filler.id = id;
        filler.title = "Filler " + std::to_string(id);
        filler.coverUrl = "covers/" + std::to_string(id) + ".png";
        page.data.push_back(filler);
      }
      page.totalPages = 2;
      res.set_content(engine::Records::ToJson(page), "application/json");
      return true;
    }
    return false;
  });
  Load(kMenuScene);
  Click("Workshop");
  // A refused cover has to count as loaded too, or this wait would never end.
  ASSERT_TRUE(Pump([] { return Window() && Window()->GetActiveCards() == 20 && Window()->AreAllCoversLoaded(); }));
  game::WorkshopCard* hugeCover = nullptr;
  for (auto& card : Window()->activeCards)
    if (card->itemData.id == 21) hugeCover = card.get();
  ASSERT_NE(hugeCover, nullptr);
  EXPECT_EQ(hugeCover->coverSprite(), nullptr) << "refused from its header, never decoded";
  EXPECT_TRUE(hugeCover->placeholder->activeSelf());

  ASSERT_TRUE(Pump([] { return Window()->closeButton->interactable(); }));
  OpenWork("Escape");
  Click("Install");
  std::string inside = game::ItemSaving::path() + "Escape.bmod";
  ASSERT_TRUE(Pump([&] { return !Window()->isInstallingFile && Files::IsFile(inside); }));
  fs::path data = engine::Paths::persistentDataPath();
  // Climbs a folder at a time from the data folder to two above it, as a name stripped of only
  // part of its climb could land in any of them.
  for (const fs::path& outside : {data / "Escape.bmod", data.parent_path() / "Escape.bmod",
                                  data.parent_path().parent_path() / "Escape.bmod"})
    EXPECT_FALSE(Files::Exists(outside)) << outside;
}

// A work the server offers whose file the game cannot take in.
struct RefusedWork {
  const char* name;
  const char* scene;
  const char* fileName;
  // Sent as the file's whole content, whatever the extension in fileName promises.
  std::string body;
  // Compared with the window's text as a whole, not searched for within it.
  const char* shown;
};

class WorkshopRefusedWorkTest : public WorkshopWindowTest, public ::testing::WithParamInterface<RefusedWork> {};

// The page shows the failure, never the success, and no file of the work is left in the
// content folders to fail at every later start.
TEST_P(WorkshopRefusedWorkTest, IsRefusedWithTheFailureAndLeavesNothing) {
  const RefusedWork& work = GetParam();
  std::string fileName = work.fileName, body = work.body;
  server->SetIntercept([fileName, body](const httplib::Request& req, httplib::Response& res) {
    // The file request carries the wanted path in its body. Just the refused work's file is
    // replaced; a request for any other goes on to the server.
    if (req.path == "/fetch-workshop-file" && req.body.find("files/" + fileName) != std::string::npos) {
      res.set_content(body, "application/octet-stream");
      return true;
    }
    if (req.path != "/fetch-workshop-data-paged") return false;
    game::WorkshopDataLoader::WorkshopResponse page;
    // OpenWorkshop waits for 20 cards, so 19 fillers go with the one work under test.
    for (int id = 1; id <= 20; ++id) {
      game::WorkshopItem w;
      w.id = id;
      w.title = id == 1 ? "Refused" : "Filler " + std::to_string(id);
      w.type = "mod";
      w.coverUrl = "covers/1.png";
      w.files = {{id == 1 ? fileName : "Filler.bmod", "files/" + (id == 1 ? fileName : std::string("Filler.bmod")), "1 KB"}};
      page.data.push_back(w);
    }
    page.totalPages = 1;
    res.set_content(engine::Records::ToJson(page), "application/json");
    return true;
  });
  Load(work.scene);
  OpenWorkshop();
  OpenWork("Refused");
  bool succeeded = false;
  Click("Install");
  // The condition runs before every frame and notes the success text as it goes, so a success that
  // shows briefly and is then overwritten by the failure is still caught.
  ASSERT_TRUE(Pump([&] {
    succeeded |= Information() == "Installed Succesfully!";
    return !Window()->isInstallingFile && Information() == work.shown;
  })) << Information();
  // Another second gives a late message or a file written late the chance to show up in the checks
  // below.
  engine.StepSeconds(1);
  EXPECT_FALSE(succeeded);
  EXPECT_EQ(Information(), work.shown);
  EXPECT_TRUE(Window()->installButton->gameObject()->activeSelf()) << "the player may try again";
  for (const char* folder : {"/Mods", "/Saves", "/Maps"}) {
    // A folder that can't be listed, for instance because it was never created, passes just as an
    // empty one does.
    auto left = Files::List(engine::Paths::persistentDataPath() + folder);
    EXPECT_TRUE(!left || left->empty()) << folder << " holds " << (left && !left->empty() ? left->front() : "");
  }
  // Some of these cases run in the menu, where there may be no spawn menu to count cells in.
  if (game::Inventory::Instance) EXPECT_EQ(ModCells("Refused"), 0u);
}

// This mod is well-formed JSON with a name and a uuid, so the refusal has to come from its
// template id and not from parsing.
std::string UnknownTemplateMod() {
  game::ModItemData mod;
  mod.name = "Refused";
  mod.uuid = "refused-uuid";
  mod.templatedID = 987654;
  return engine::Records::ToJson(mod);
}

// The first two cases have the extension of a mod but content the game can't use, and expect the
// refused text. The script fails by its kind of file and expects the general failure text.
INSTANTIATE_TEST_SUITE_P(
    Works, WorkshopRefusedWorkTest,
    ::testing::Values(
        RefusedWork{"BrokenModInTheMenu", kMenuScene, "Broken.bmod", "this is not json",
                    WorkshopManager::RefusedText},
        RefusedWork{"UnknownTemplateInTheSandbox", kSandboxScene, "Refused.bmod", UnknownTemplateMod(),
                    WorkshopManager::RefusedText},
        RefusedWork{"ShellScript", kMenuScene, "run_me.sh", "#!/bin/sh\necho hi\n", WorkshopManager::FailedText}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers come from other players at any size: a page of twenty large ones, PNG and JPG,
// all show on their cards and hold no more than a small picture each.
TEST_F(WorkshopWindowTest, TwentyLargeCoversAreShownSmall) {
  // Every byte is 200, so the pictures are plain and compress well, yet they are large once
  // decoded: 36,800,000 bytes for the PNG and 147,200,000 for the JPG.
  auto picture = [](int w, int h, bool jpg) {
    engine::PixelImage image{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 200)};
    auto bytes = jpg ? engine::Jpg::Encode(image, 80) : engine::Png::Encode(image);
    return std::string(bytes->begin(), bytes->end());
  };
  // Both sizes have the same proportion, about 1.739, so one expected value serves for all the
  // cards.
  std::string png = picture(4000, 2300, false), jpg = picture(8000, 4600, true);
  server->SetIntercept([png, jpg](const httplib::Request& req, httplib::Response& res) {
    if (req.path != content::kCoverPath) return false;
    // Dropping the 7 characters of "covers/" leaves a number that stoi reads up to the dot:
    // "covers/21.png" gives 21, which is odd and gets the PNG.
    bool even = std::stoi(req.get_param_value("coverPath").substr(7)) % 2 == 0;
    res.set_content(even ? jpg : png, even ? "image/jpeg" : "image/png");
    return true;
  });
  Load(kMenuScene);
  OpenWorkshop();
  ASSERT_TRUE(Pump([] { return Window()->AreAllCoversLoaded(); }));
  engine.StepFrames(2);  // drawn once, so the pictures have gone to the graphics card
  int64_t held = 0;
  for (auto& card : Window()->activeCards) {
    std::shared_ptr<engine::Sprite> cover = card->coverSprite();
    ASSERT_NE(cover, nullptr) << card->itemData.title << " shows its cover";
    const engine::Texture2D* texture = cover->texture().get();
    ASSERT_NE(texture, nullptr);
    EXPECT_LE(std::max(texture->width(), texture->height()), 512) << card->itemData.title;
    EXPECT_GT(texture->height(), 0);
    EXPECT_NEAR(static_cast<float>(texture->width()) / texture->height(), 4000.0f / 2300, 0.02f) << "in proportion";
    // Four bytes a pixel, doubled when the texture is readable, as it then keeps a copy in main
    // memory beside the one on the graphics card. A cover of 512 x 294 holds 602,112 bytes, so
    // twenty readable ones come to 24,084,480, just under the limit of 25,165,824.
    held += int64_t{texture->width()} * texture->height() * 4 * (texture->isReadable() ? 2 : 1);
  }
  EXPECT_LE(held, int64_t{24} << 20) << "a page of twenty covers within some tens of megabytes";
}

// The page request's third try never ends: the window waits out the time-out, then says so.
TEST_F(WorkshopWindowTest, AReplyThatNeverEndsTimesOutWithItsMessage) {
  // A plain pointer, because the handler can't copy the unique_ptr. The server that runs the
  // handler is the one it points to.
  workshopserver::WorkshopServer* s = server.get();
  server->SetIntercept([s](const httplib::Request& req, httplib::Response& res) {
    if (req.path != "/fetch-workshop-data-paged") return false;
    // The first two tries fail at once with 503 and use up the quick retries, so the wait that
    // follows is for the third alone.
    if (s->RequestCount(req.path) < 3) {
      res.status = 503;
      return true;
    }
    // Held for up to 120 s, longer than the 90 s the test waits, so the message can't come from
    // the hold running out.
    s->HoldUntilReleased(std::chrono::seconds(120));
    res.status = 503;
    return true;
  });
  Load(kMenuScene);
  Click("Workshop");
  ASSERT_TRUE(Pump([] { return Window() && Window()->serverErrorPanel->activeSelf(); }, 90));
  EXPECT_NE(ServerErrorText().find("The server took too long to respond."), std::string::npos) << ServerErrorText();
  // Frees the held handler, so that stopping the server in TearDown needn't wait for the rest of
  // the hold.
  server->Release();
}

}  // namespace
}  // namespace content
