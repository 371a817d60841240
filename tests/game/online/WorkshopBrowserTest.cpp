/*
 * Runs the workshop window against a local scripted server and checks both what is shown and which
 * requests go out. Answers are scripted with Serve before the step that asks for them, then a test
 * changes a control and steps frames until the expected request or state appears. Checks made
 * straight after a change see what the held cards alone can show, while checks inside Pump wait
 * for the server. The manager's cachedIds ties the two together: it lists the held works, and page
 * requests send it so that those works can be left out.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/io/Record.h"
#include "engine/net/Network.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/online/WorkshopClickableName.h"
#include "game/online/WorkshopNameProfileUI.h"
#include "game/online/WorkshopStateManager.h"
#include "tests/game/online/WorkshopFixture.h"

using namespace engine;

namespace game::testing {
namespace {

class WorkshopBrowserTest : public WorkshopFixture {
 protected:
  // Opens the window on a service holding `count` works (ids 1..count, types by `typeOf`).
  void OpenWith(int count, std::function<std::string(int)> typeOf = [](int) { return "mod"; }) {
    std::vector<WorkshopItem> works;
    for (int i = 1; i <= count; ++i) works.push_back(Work(i, typeOf(i)));
    // The handler copies the works because requests keep arriving after this function returns. It
    // leaves out the ids the request lists as held but ignores itemsCount, so one answer can
    // deliver all 45 works at once.
    Serve("/fetch-workshop-data-paged", [works](const SeenRequest& r, int) {
      auto held = Json::parse(r.body)["cachedIds"].get<std::vector<int>>();
      std::vector<WorkshopItem> rest;
      for (const WorkshopItem& w : works)
        if (std::find(held.begin(), held.end(), w.id) == held.end()) rest.push_back(w);
      // The page count rounds up at twenty per page: 45 works give 64 / 20 = 3 pages, 40 give 59 /
      // 20 = 2.
      return Reply{200, PageJson(rest, (static_cast<int>(works.size()) + 19) / 20)};
    });
    BuildWindow();
    // A failed ASSERT here returns only from this helper, so the calling test would still go on.
    ASSERT_TRUE(Pump([&] { return static_cast<int>(manager->cachedIds.size()) == count; }));
    Settle();
  }
  // Lets the page-build cooldown and pending answers pass.
  void Settle() { StepFrames(12); }
  int PageRequests() { return static_cast<int>(Requests("/fetch-workshop-data-paged").size()); }
  // Needs at least one page request to have arrived, since back() on an empty list is undefined.
  Json LastPageRequest() { return Json::parse(Requests("/fetch-workshop-data-paged").back().body); }
  // Whether a page request with `key` holding `value` went out holding no works, as
  // after the card cache was emptied.
  bool FreshRequestWith(const std::string& key, const Json& value) {
    // The whole history is searched, because the answer to a fresh request may already have led to
    // another one that lists the new ids. The window's opening request holds no works either, so
    // `value` must differ from the default for a match to prove anything.
    for (const SeenRequest& r : Requests("/fetch-workshop-data-paged")) {
      Json body = Json::parse(r.body);
      if (body[key] == value && body["cachedIds"].empty()) return true;
    }
    return false;
  }
};

TEST_F(WorkshopBrowserTest, AThirdPageOfFortyFiveShowsTheLastFiveAndAsksForTheRest) {
  OpenWith(45);
  EXPECT_EQ(ShownIds().size(), 20u);
  // The window has already sent requests while opening, so the click is measured against this
  // count.
  int before = PageRequests();
  manager->OnPageButtonClicked(3);
  std::vector<int32_t> expected{41, 42, 43, 44, 45};
  // Read before any frame runs, so the page comes from held cards alone: pages 1 and 2 take ids 1
  // to 40 and leave 41 to 45.
  EXPECT_EQ(ShownIds(), expected);
  ASSERT_TRUE(Pump([&] { return PageRequests() == before + 1; }));
  // Five of twenty places are filled, so 20 - 5 = 15 works are asked for, and the held ids of
  // every page are sent, not just those of page 3.
  EXPECT_EQ(LastPageRequest()["itemsCount"], 15);
  EXPECT_EQ(LastPageRequest()["cachedIds"].size(), 45u);
}

TEST_F(WorkshopBrowserTest, ThePageBarShowsFiveButtonsAroundTheCurrentPageWithEllipses) {
  BuildWindow();
  manager->totalPages = 10;
  // The bar holds five consecutive pages centred on the current one and shifts at the ends instead
  // of shrinking: page 6 gives 4 to 8, page 9 of 10 gives 6 to 10. An ellipsis stands on a side
  // where pages are hidden.
  struct Case {
    int page;
    std::vector<std::string> bar;
  } cases[] = {
      {1, {"1", "2", "3", "4", "5", "..."}},
      {3, {"1", "2", "3", "4", "5", "..."}},
      {6, {"...", "4", "5", "6", "7", "8", "..."}},
      {9, {"...", "6", "7", "8", "9", "10"}},
  };
  for (const Case& c : cases) {
    manager->currentPage = c.page;
    manager->UpdatePagination();
    EXPECT_EQ(PageBar(), c.bar) << "page " << c.page;
  }
  // With fewer than five pages, all are listed and no ellipsis appears.
  manager->totalPages = 4;
  manager->currentPage = 4;
  manager->UpdatePagination();
  EXPECT_EQ(PageBar(), (std::vector<std::string>{"1", "2", "3", "4"}));
  // A total of zero still yields a button for page 1, so the bar is not left empty.
  manager->totalPages = 0;
  manager->currentPage = 1;
  manager->UpdatePagination();
  EXPECT_EQ(PageBar(), (std::vector<std::string>{"1"}));
}

TEST_F(WorkshopBrowserTest, TypeTogglesFilterHeldWorksWhileSortAndFeaturedStartAfresh) {
  // Every third id is a map, which makes 10 maps and 20 mods.
  OpenWith(30, [](int id) { return id % 3 == 0 ? "map" : "mod"; });
  manager->modsToggle->SetIsOn(false);
  EXPECT_EQ(manager->cachedIds.size(), 30u) << "a type toggle keeps the held cards";
  EXPECT_EQ(ShownIds().size(), 10u);
  for (int32_t id : ShownIds()) EXPECT_EQ(id % 3, 0);
  // The types keep their fixed order with the switched-off one left out. The ten maps on show fill
  // half a page, so ten more works are requested.
  ASSERT_TRUE(Pump([&] { return LastPageRequest()["types"] == Json::parse(R"(["save","map"])"); }));
  EXPECT_EQ(LastPageRequest()["itemsCount"], 10);

  // Lets the toggle's own request and page build finish, so that the next request seen belongs to
  // the sort change.
  Settle();
  manager->SetFilterType(1);
  EXPECT_EQ(manager->currentSortBy, "new");
  EXPECT_TRUE(Pump([&] { return FreshRequestWith("sortBy", "new"); })) << "a new sort empties the card cache";
  EXPECT_EQ(manager->currentPage, 1);

  Settle();
  manager->SetFeatured(true);
  EXPECT_TRUE(Pump([&] { return FreshRequestWith("onlyFeatured", true); }));
}

TEST_F(WorkshopBrowserTest, TypingFiltersHeldWorksAndEmptyingTheBoxEmptiesTheCache) {
  OpenWith(25);
  search->inputField->SetText("Work 2");
  EXPECT_EQ(manager->cachedIds.size(), 25u) << "typing into an empty box keeps the cache";
  // The match is on a run of text, so 2 and 20 to 25 fit while 12 does not. The box keeps its
  // capitals, but the keyword is sent in lower case.
  std::vector<int32_t> expected{2, 20, 21, 22, 23, 24, 25};
  EXPECT_EQ(ShownIds(), expected);
  ASSERT_TRUE(Pump([&] { return LastPageRequest()["keyword"] == "work 2"; }));
  Settle();
  search->inputField->SetText("   ");
  // This has to be read before frames run, because the next answer fills the cache again.
  EXPECT_TRUE(manager->cachedIds.empty()) << "emptying a non-blank search empties the cache";
  // The request now lists no held ids, so the server returns all 25 works.
  ASSERT_TRUE(Pump([&] { return LastPageRequest()["keyword"] == "" && manager->cachedIds.size() == 25u; }));
  EXPECT_TRUE(search->CompareSearch("anything")) << "spaces only count as blank";
}

TEST_F(WorkshopBrowserTest, PageButtonsWaitForEveryShownCover) {
  std::vector<WorkshopItem> works;
  for (int i = 1; i <= 25; ++i) {
    works.push_back(Work(i));
    works.back().coverUrl = "covers/" + std::to_string(i) + ".png";
  }
  Serve("/fetch-workshop-data-paged", Reply{200, PageJson(works, 2)});
  // Cover answers are held back until Release, which keeps the shown cards in their loading state
  // for as long as the test needs.
  Serve("/fetch-workshop-cover", [this](const SeenRequest&, int) {
    server.HoldUntilReleased();
    return Reply{404, ""};
  });
  BuildWindow();
  ASSERT_TRUE(Pump([&] { return ShownIds().size() == 20u; }));
  // A few more frames give the buttons a chance to turn on too early.
  StepFrames(5);
  EXPECT_FALSE(manager->nextButton->interactable());
  EXPECT_FALSE(manager->previousButton->interactable());
  // The covers are then answered with 404, so a failed cover also counts as finished and frees the
  // buttons.
  server.Release();
  ASSERT_TRUE(Pump([&] { return manager->nextButton->interactable(); }));
  EXPECT_FALSE(manager->previousButton->interactable()) << "page 1 has no previous page";
}

TEST_F(WorkshopBrowserTest, TagsAreShownInServerOrderWithPriorityTagsFirstAndFilterWorks) {
  Serve("/fetch-tags-data", Reply{200, R"([{"id":1,"name":"Cars","enabled":true},{"id":2,"name":"Off","enabled":false},
      {"id":3,"name":"Guns","enabled":true,"priority":true},{"id":4,"name":"Maps","enabled":true,"priority":true}])"});
  std::vector<WorkshopItem> works{Work(1), Work(2), Work(3)};
  works[0].tags = {"1"};
  works[1].tags = {"3", "4"};
  Serve("/fetch-workshop-data-paged", Reply{200, PageJson(works, 1)});
  BuildWindow();
  // Four tags are served but three are expected, since the disabled one is dropped.
  ASSERT_TRUE(Pump([&] { return manager->loadedTags.size() == 3 && manager->cachedIds.size() == 3; }));
  std::vector<std::string> row;
  for (Transform* child : manager->tagRow->children()) row.push_back(child->GetChild(0)->gameObject()->GetComponent<Text>()->text);
  // Priority tags come before the others, and a later priority tag before an earlier one: 4
  // (Maps), 3 (Guns), then 1 (Cars).
  EXPECT_EQ(row, (std::vector<std::string>{"#Maps", "#Guns", "#Cars"}));
  // The toggles are set silently so that the filter is applied once, by the explicit call below,
  // and not once per tag.
  for (auto& tag : manager->loadedTags) tag.toggle->SetIsOnWithoutNotify(tag.id != 1);
  Settle();
  manager->ApplyFilters();
  EXPECT_EQ(manager->GetCurrentTags(), "3,4");
  // Work 1 has only the switched-off tag and work 3 has no tags, so neither passes while a tag
  // filter is active.
  EXPECT_EQ(ShownIds(), (std::vector<int32_t>{2}));
  // Names come out in the order 1, 4 and not in the order asked; the unknown id 9 is skipped and
  // each name is followed by a space.
  EXPECT_EQ(manager->GetTagNamesByID({"4", "1", "9"}), "#Cars #Maps ");
}

TEST_F(WorkshopBrowserTest, TheServerSettingsNameTheWindowSortAndShowANoticeThatMayStay) {
  Serve("/fetch-workshop-settings",
        Reply{200, R"({"label":"Workshop!","msg":"Maintenance tonight","isMsgCanBeClosed":false,"installsForAd":3,"defaultSorting":1})"});
  Serve("/fetch-workshop-data-paged", Reply{200, PageJson({}, 1)});
  BuildWindow();
  ASSERT_TRUE(Pump([&] { return manager->currentSettings.has_value(); }));
  EXPECT_EQ(manager->mainLabel->text, "Workshop!");
  EXPECT_EQ(manager->installsToAd, 3);
  EXPECT_EQ(manager->currentSortBy, "new");
  // The notice is delayed after the settings arrive, so it must still be hidden here and visible
  // 2.6 seconds later.
  EXPECT_FALSE(dialogue->dialogueWindow->activeSelf());
  engine.StepSeconds(2.6);
  ASSERT_TRUE(dialogue->dialogueWindow->activeSelf());
  EXPECT_EQ(dialogue->informationText->text, "Maintenance tonight");
  EXPECT_FALSE(dialogue->buttons[0]->gameObject()->activeSelf()) << "a notice that cannot be closed has no button";
  EXPECT_FALSE(dialogue->buttons[1]->gameObject()->activeSelf());
}

TEST_F(WorkshopBrowserTest, WithoutANetworkOnlyTheConnectionPanelShows) {
  // Set before the window is built, because opening it is what would send the first requests.
  Network::SetReachabilityOverride(NetworkReachability::NotReachable);
  BuildWindow();
  StepFrames(20);
  EXPECT_TRUE(manager->connectionErrorPanel->activeSelf());
  EXPECT_FALSE(manager->isWorkshopLoaded);
  EXPECT_TRUE(Requests("/fetch-workshop-data-paged").empty());
  EXPECT_TRUE(Requests("/fetch-tags-data").empty());
}

TEST_F(WorkshopBrowserTest, AnAuthorsProfileShowsTotalsAndTurnsTheBrowserToTheirNewestWorks) {
  OpenWith(5);
  Serve("/fetch-author-profile", Reply{200, R"({"author":"Sam","stats":{"totalWorks":4,"totalDownloads":12500}})"});
  GameObject* panelObject = GameObject::Create("Profile");
  auto* profile = panelObject->AddComponent<WorkshopNameProfileUI>();
  profile->loader = loader;
  profile->authorPage = GameObject::Create("AuthorPage");
  profile->authorPage->SetActive(false);
  // Pages listed here are hidden while the profile is open and shown again when it closes.
  profile->otherPages = {manager->mainPage.get()};
  profile->authorText = GameObject::Create("A")->AddComponent<Text>();
  profile->worksTotalCountText = GameObject::Create("W")->AddComponent<Text>();
  profile->worksTotalDownloadsText = GameObject::Create("D")->AddComponent<Text>();
  auto* name = GameObject::Create("Name")->AddComponent<WorkshopClickableName>();
  name->workshopNameProfileUI = profile;
  name->authorName = "Sam";
  // Only starts the fetch; the profile page appears once the answer has arrived.
  name->TryOpenProfile();
  ASSERT_TRUE(Pump([&] { return profile->authorPage->activeSelf(); }));
  EXPECT_FALSE(manager->mainPage->activeSelf());
  EXPECT_EQ(profile->authorText->text, "Sam's Profile");
  EXPECT_EQ(profile->worksTotalCountText->text, "Works:\n4");
  EXPECT_EQ(profile->worksTotalDownloadsText->text, "Downloads:\n12,500 <sprite name=Downloads>");
  EXPECT_TRUE(manager->searchByAuthor);
  EXPECT_EQ(search->inputField->text(), "Sam");
  EXPECT_EQ(manager->searchTypeDropdown->value(), 1);
  // Earlier page requests carry false here, so this waits for the one caused by the profile.
  ASSERT_TRUE(Pump([&] { return LastPageRequest()["searchByAuthor"] == true; }));
  EXPECT_EQ(LastPageRequest()["keyword"], "sam");
  EXPECT_EQ(LastPageRequest()["sortBy"], "new");

  Settle();
  // Closing also undoes the search that opening set up: the box is emptied and the sort, dropdown
  // and author flag return to their defaults.
  profile->CloseAuthorPanel();
  EXPECT_TRUE(manager->mainPage->activeSelf());
  EXPECT_FALSE(profile->authorPage->activeSelf());
  EXPECT_EQ(profile->authorText->text, "");
  EXPECT_EQ(search->inputField->text(), "");
  EXPECT_EQ(manager->currentSortBy, "weekly popular");
  EXPECT_EQ(manager->searchTypeDropdown->value(), 0);
  EXPECT_FALSE(manager->searchByAuthor);
}

TEST_F(WorkshopBrowserTest, TheWindowHasOneOwnerForTheRun) {
  BuildWindow(false);
  GameObject* first = GameObject::Create("Owner");
  auto* owner = first->AddComponent<WorkshopStateManager>();
  owner->workshopObject = windowObject;
  owner->workshopManager = manager;
  // Held through a Ref, which reads as false once the object is destroyed; a plain pointer could
  // not show that.
  Ref<GameObject> second = GameObject::Create("Owner again");
  second->AddComponent<WorkshopStateManager>();
  // The removal is checked only after a frame has run.
  StepFrames(1);
  EXPECT_EQ(WorkshopStateManager::Instance, owner);
  EXPECT_FALSE(second) << "a later copy removes itself";
  WorkshopStateManager::Instance->SetWorkshopActive(true);
  EXPECT_TRUE(windowObject->activeSelf());
  EXPECT_TRUE(manager->isWorkshopLoaded);
}

}  // namespace
}  // namespace game::testing
