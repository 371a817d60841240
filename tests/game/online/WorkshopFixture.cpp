/*
 * Runs the workshop window inside the test engine against a loopback HTTP service, so that tests
 * drive the real client and can check what it sent. SetUp installs one handler that records a
 * request and answers from a table of replies keyed by path; Serve fills the table and Requests
 * reads the record. BuildWindow wires the window by hand and points client and card template at
 * the service. Pump and StepFrames then advance the engine while the server's threads answer, so
 * the record, the counters and the table are shared under one mutex.
 */
#include "tests/game/online/WorkshopFixture.h"

#include <chrono>
#include <thread>

#include "engine/net/Http.h"
#include "engine/net/Network.h"
#include "engine/object/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/DialogueManager.h"
#include "game/scene/ItemCatalogue.h"

using namespace engine;

namespace game::testing {

namespace {

// The object is switched off here, before the caller adds anything to it, so the components of a
// template are added to an object that is already inactive.
GameObject* Child(const std::string& name, GameObject* parent, bool active = true) {
  GameObject* go = GameObject::Create(name, parent->transform());
  go->AddComponent<RectTransform>();
  go->SetActive(active);
  return go;
}

Text* Label(const std::string& name, GameObject* parent, const std::string& text = "") {
  auto* label = Child(name, parent)->AddComponent<Text>();
  label->text = text;
  return label;
}

Toggle* MakeToggle(const std::string& name, GameObject* parent) { return Child(name, parent)->AddComponent<Toggle>(); }

}  // namespace

void WorkshopFixture::SetUp() {
  // The loopback service counts as the network, whatever the machine's interfaces.
  Network::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  // This flag is static and outlives a test, so it is reset here; otherwise a test would start
  // with whatever the one before it left.
  WorkshopCard::isCacheCleaned = false;
  // One catalogue item, id 0, so the mods the tests serve ("{}" among them) can be read.
  engine::Templates::Register("WorkshopTest.Crate", [](engine::GameObject&) {});
  auto crate = std::make_shared<ItemData>();
  crate->itemId = 0;
  crate->prefab = "WorkshopTest.Crate";
  ItemCatalogue::Add(crate);
  // Runs on the server's threads, not on the test's. It works on a local copy of the request and
  // touches the fixture's containers only inside the locked block.
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    SeenRequest seen;
    seen.method = req.method;
    seen.path = req.path;
    seen.target = req.target;
    seen.body = req.body;
    // The maps hold one value per name, so when a parameter or header is repeated the value
    // visited last wins.
    for (auto& [k, v] : req.params) seen.params[k] = v;
    for (auto& [k, v] : req.headers) seen.headers[k] = v;
    seen.at = engine.now();
    std::function<Reply(const SeenRequest&, int)> reply;
    int count = 0;
    {
      // The lock covers recording, counting and copying the reply function, but not calling it. A
      // reply may therefore take its time or call Serve or Requests itself without deadlocking on
      // this non-recursive mutex.
      std::lock_guard lock(mutex_);
      seen_.push_back(seen);
      // Counts from 1 and per path without the query, so "/list?page=1" followed by "/list?page=2"
      // gives the reply function 1 and then 2.
      count = ++counts_[req.path];
      auto it = replies_.find(req.path);
      if (it != replies_.end()) reply = it->second;
    }
    Reply r = reply ? reply(seen, count) : Reply{404, "{\"error\":\"not found\"}"};
    res.status = r.status;
    res.set_content(r.body, r.contentType.c_str());
  };
  // Both catch-all routes are in place before Start, so no request can reach a server that lacks
  // them.
  server.server().Get(R"(/.*)", handle);
  server.server().Post(R"(/.*)", handle);
  server.Start();
}

// Requests still in flight are cancelled while the engine and the server are alive, so
// nothing is delivered into a torn-down run.
void WorkshopFixture::TearDown() {
  ItemCatalogue::Clear();
  Http::Shutdown();
  // Drops the override from SetUp so that it does not carry over into whatever runs next.
  Network::SetReachabilityOverride(std::nullopt);
}

// Replaces an earlier reply for the path, even while the server is running. The path's request
// count carries on, and a request that has already copied the old function still answers with it.
void WorkshopFixture::Serve(const std::string& path, std::function<Reply(const SeenRequest&, int)> reply) {
  std::lock_guard lock(mutex_);
  replies_[path] = std::move(reply);
}

void WorkshopFixture::Serve(const std::string& path, Reply reply) {
  Serve(path, [reply](const SeenRequest&, int) { return reply; });
}

// Returns copies in order of arrival, so the caller can go through them without the lock while
// further requests are being recorded. The path is compared exactly and without its query.
std::vector<SeenRequest> WorkshopFixture::Requests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  std::vector<SeenRequest> out;
  for (const SeenRequest& r : seen_)
    if (r.path == path) out.push_back(r);
  return out;
}

void WorkshopFixture::BuildWindow(bool open) {
  windowObject = GameObject::Create("Workshop");
  windowObject->AddComponent<RectTransform>();
  // The window stays off while it is wired and is switched on by the last line, so its opening
  // finds the references in place. With `open` false a test can still change things before opening
  // it.
  windowObject->SetActive(false);
  // The client comes first, so it is awake when the window's opening calls it.
  loader = windowObject->AddComponent<WorkshopDataLoader>();
  manager = windowObject->AddComponent<WorkshopManager>();
  loader->baseUrl = server.url("");
  loader->apiKey = "k3y";
  manager->dataLoader = loader;

  GameObject* main = Child("Main", windowObject);
  manager->mainPage = main;
  manager->modsToggle = MakeToggle("Mods", main);
  manager->savesToggle = MakeToggle("Saves", main);
  manager->mapsToggle = MakeToggle("Maps", main);
  manager->featuredToggle = MakeToggle("Featured", main);
  manager->featuredToggle->SetIsOnWithoutNotify(false);
  auto* dropdown = Child("Sort", main)->AddComponent<Dropdown>();
  // The order of the options matters, because the value the dropdown reports is passed on as the
  // filter type.
  dropdown->AddOptions(std::vector<std::string>{"Weekly popular", "New", "Most downloaded"});
  manager->searchTypeDropdown = dropdown;
  // What the window's content binds.
  dropdown->onValueChanged += [m = manager](int type) { m->SetFilterType(type); };
  manager->featuredToggle->onValueChanged += [m = manager](bool on) { m->SetFeatured(on); };
  GameObject* searchBox = Child("Search", main);
  search = searchBox->AddComponent<WorkshopSearch>();
  auto* field = Child("Field", searchBox)->AddComponent<InputField>();
  field->textComponent = Label("Text", field->gameObject());
  search->inputField = field;
  manager->searcher = search;

  GameObject* content = Child("Content", main);
  manager->contentPanel = content->transform();
  manager->worksGroup = content->AddComponent<CanvasGroup>();
  manager->placeholderText = Label("Placeholder", main);

  // The card template, inactive, with the parts a card fills in.
  GameObject* card = Child("Card", main, false);
  auto* cardComponent = card->AddComponent<WorkshopCard>();
  cardComponent->coverImage = Child("Cover", card)->AddComponent<Image>();
  cardComponent->placeholder = Child("CoverPlaceholder", card);
  cardComponent->titleText = Label("Title", card);
  cardComponent->authorText = Label("Author", card);
  cardComponent->downloadsText = Label("Downloads", card);
  cardComponent->buttonComponent = card->AddComponent<Button>();
  cardComponent->featuredDefinition = Child("Featured", card, false);
  // Cards fetch their covers themselves, so the template carries its own endpoint and key instead
  // of going through the client.
  cardComponent->coversEndPoint = server.url("/fetch-workshop-cover");
  cardComponent->apiKey = "k3y";
  manager->cardTemplate = card;

  GameObject* bar = Child("PageBar", main);
  manager->pageBar = bar->transform();
  // The template hangs under Main and not under the bar, so PageBar, which walks the bar's
  // children, cannot count it. Its Text child is what PageBar reads from a button.
  GameObject* pageButton = Child("PageButton", main, false);
  pageButton->AddComponent<Button>();
  Label("Text", pageButton);
  manager->pageButtonTemplate = pageButton;
  manager->nextButton = Child("Next", main)->AddComponent<Button>();
  manager->previousButton = Child("Previous", main)->AddComponent<Button>();

  GameObject* tags = Child("Tags", main);
  manager->tagRow = tags->transform();
  GameObject* tag = Child("Tag", main, false);
  tag->AddComponent<Toggle>();
  Label("Text", tag);
  manager->tagTemplate = tag;

  manager->connectionErrorPanel = Child("ConnectionError", windowObject, false);
  GameObject* serverError = Child("ServerError", windowObject, false);
  serverErrorText = Label("Text", serverError, "The server is not answering.");
  manager->serverErrorPanel = serverError;
  GameObject* loading = Child("Loading", windowObject, false);
  manager->loadingGroup = loading->AddComponent<CanvasGroup>();
  manager->installsPage = Child("Installs", windowObject, false);
  manager->faqPage = Child("Help", windowObject, false);
  manager->mainPageButton = Child("MainButton", windowObject, false);
  manager->installsPageButton = Child("InstallsButton", windowObject, false);
  GameObject* close = Child("Close", windowObject);
  manager->closeButton = close->AddComponent<Button>();
  manager->closeButtonGroup = close->AddComponent<CanvasGroup>();
  manager->mainLabel = Label("Title", windowObject);
  manager->window = windowObject->transform();

  GameObject* dialogueRoot = Child("Dialogue", windowObject);
  dialogue = dialogueRoot->AddComponent<DialogueManager>();
  GameObject* box = Child("Window", dialogueRoot, false);
  dialogue->dialogueWindow = box;
  dialogue->informationText = Label("Information", box);
  // Index 0 is the confirming button; tests press buttons[0] to accept a question.
  for (int i = 0; i < 2; ++i) {
    GameObject* button = Child(i == 0 ? "Positive" : "Negative", box);
    dialogue->buttons[i] = button->AddComponent<Button>();
    dialogue->buttonsText[i] = Label("Text", button);
  }
  manager->dialogue = dialogue;
  if (open) windowObject->SetActive(true);
}

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frame. Each round sleeps at least 1 ms to let the server's threads work: the
// default 2000 frames take 2 s or more, and the 10 s deadline ends a slow run early.
bool WorkshopFixture::Pump(const std::function<bool()>& done, int maxFrames) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine.StepFrame();
  }
  return done();
}

// For checks that something does not happen, or has time to settle, where there is no condition to
// wait for.
void WorkshopFixture::StepFrames(int count) {
  for (int i = 0; i < count; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine.StepFrame();
  }
}

// Inactive children are skipped. Each active child must have a Text on or below it, since the
// result of the lookup is used unchecked.
std::vector<std::string> WorkshopFixture::PageBar() const {
  std::vector<std::string> out;
  for (Transform* child : manager->pageBar->children())
    if (child->gameObject()->activeSelf()) out.push_back(child->gameObject()->GetComponentInChildren<Text>()->text);
  return out;
}

std::vector<int32_t> WorkshopFixture::ShownIds() const {
  std::vector<int32_t> out;
  for (const auto& card : manager->activeCards) out.push_back(card->itemData.id);
  return out;
}

// Values derive from the id, so expectations can be worked out: id 7 gives "Work 7", "Author 1" (7
// % 3) and 70 downloads. Authors repeat every three ids, while downloads grow with the id.
WorkshopItem WorkshopFixture::Work(int id, const std::string& type, const std::string& title) {
  WorkshopItem item;
  item.id = id;
  item.type = type;
  item.title = title.empty() ? "Work " + std::to_string(id) : title;
  item.author = "Author " + std::to_string(id % 3);
  item.downloads = id * 10;
  return item;
}

// Serialises the client's own response type, so the served field names follow that type instead of
// being spelled out again here.
std::string WorkshopFixture::PageJson(const std::vector<WorkshopItem>& items, int totalPages) {
  WorkshopDataLoader::WorkshopResponse reply;
  reply.data = items;
  reply.totalPages = totalPages;
  return Records::ToJson(reply);
}

}  // namespace game::testing
