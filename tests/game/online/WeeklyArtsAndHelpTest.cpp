/*
 * Tests two online pages: a gallery that loads its pictures from a local test server, and a help
 * list whose answers fold open. The gallery first needs the settings, then the list of arts, then
 * the pictures, and stays hidden until the last picture is in. Its tests register replies before
 * they build the page and then pump frames until a condition holds. The help tests need no server:
 * they build the object tree and step time so that arrows and scrolling can finish.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/online/QuestionBehaviour.h"
#include "game/online/QuestionManager.h"
#include "game/online/WeeklyArtTemplate.h"
#include "game/online/WeeklyArtsLoader.h"
#include "game/shell/ServerDataLoader.h"
#include "tests/game/online/WorkshopFixture.h"

using namespace engine;

namespace game::testing {
namespace {

// The picture is really encoded, because the page has to decode the reply into a texture; the
// bytes become a string to serve as a reply body.
std::string Png() {
  auto bytes = *(*Texture2D::Create(4, 4))->EncodeToPNG();
  return {bytes.begin(), bytes.end()};
}

// Builds the settings loader for each test and, on request, a gallery page wired to the same
// server.
class WeeklyArtsTest : public WorkshopFixture {
 protected:
  void SetUp() override {
    WorkshopFixture::SetUp();
    // These two are static and outlive a test, so without the reset a page could act on the
    // settings of the test before.
    ServerDataLoader::isGotRequestFromServer = false;
    ServerDataLoader::settings.reset();
    GameObject* server = GameObject::Create("Server Data");
    // The loader stays inactive until its address and key are set, so it cannot start with empty
    // fields.
    server->SetActive(false);
    auto* settings = server->AddComponent<ServerDataLoader>();
    // The local object hides the fixture's server of the same name, hence this->.
    settings->settingsUrl = this->server.url("/settings.json");
    settings->apiKey = "k3y";
    server->SetActive(true);
  }
  // The object is inactive while its fields are filled, so the page wakes up complete. The art
  // template lies beside artsParent and not under it, which lets a test count the views below
  // artsParent without counting the template.
  WeeklyArtsLoader* Page() {
    GameObject* go = GameObject::Create("Weekly Arts");
    go->SetActive(false);
    auto* page = go->AddComponent<WeeklyArtsLoader>();
    GameObject* view = GameObject::Create("Art", go->transform());
    view->SetActive(false);
    auto* art = view->AddComponent<WeeklyArtTemplate>();
    art->image = GameObject::Create("Image", view->transform())->AddComponent<Image>();
    art->label = GameObject::Create("Label", view->transform())->AddComponent<Text>();
    art->author = GameObject::Create("Author", view->transform())->AddComponent<Text>();
    page->artPrefab = view;
    page->artsParent = GameObject::Create("Arts", go->transform());
    page->networkErrorText = GameObject::Create("Offline", go->transform())->AddComponent<Text>();
    page->loadingText = GameObject::Create("Loading", go->transform())->AddComponent<Text>();
    page->currentlyDisabledText = GameObject::Create("Disabled", go->transform())->AddComponent<Text>();
    page->currentlyDisabledText->gameObject()->SetActive(false);
    page->apiKey = "k3y";
    page->jsonUrlBase = server.url("/weekly-arts");
    page->imagesUrlBase = server.url("");
    go->SetActive(true);
    return page;
  }
};

TEST_F(WeeklyArtsTest, TheGalleryShowsOnceTheLastPictureArrivesWhateverTheOrder) {
  Serve("/settings.json", Reply{200, R"({"isWeeklyArtsActive":true})"});
  Serve("/weekly-arts", Reply{200, R"([{"image_local_path":"arts/2026/w1/a.png","author_name":"Ann","content":"Sunset"},
      {"image_local_path":"b.png","author_name":"Bob","content":"Tank"},{"image_local_path":"c.png","author_name":"Cy","content":"Cat"}])"});
  // The first picture is the last to come.
  Serve("/fetch-image", [this, png = Png()](const SeenRequest& r, int) {
    // Holding this reply lets the second and third pictures finish first.
    if (r.params.at("image") == "a.png") server.HoldUntilReleased();
    return Reply{200, png, "image/png"};
  });
  WeeklyArtsLoader* page = Page();
  // Two of three pictures are in, which is the moment when a page that did not wait for all of
  // them would already show.
  ASSERT_TRUE(Pump([&] { return page->imagesLoaded == 2; }));
  EXPECT_FALSE(page->artsParent->activeSelf());
  EXPECT_TRUE(page->loadingText->gameObject()->activeSelf());
  server.Release();
  ASSERT_TRUE(Pump([&] { return page->artsParent->activeSelf(); }));
  EXPECT_FALSE(page->loadingText->gameObject()->activeSelf());
  auto views = page->artsParent->GetComponentsInChildren<WeeklyArtTemplate>(true);
  ASSERT_EQ(views.size(), 3u);
  // The views follow the order of the list and not of arrival: Ann's picture came last but stands
  // first.
  EXPECT_EQ(views[0]->author->text, "Made by Ann");
  EXPECT_EQ(views[0]->label->text, "\"Sunset\"");
  std::vector<std::string> asked;
  for (const SeenRequest& r : Requests("/fetch-image")) asked.push_back(r.params.at("image"));
  // Requests may reach the server in any order, so the names are sorted before the comparison.
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::string>{"a.png", "b.png", "c.png"})) << "only the last path element is asked for";
  EXPECT_EQ(Requests("/weekly-arts")[0].params.at("api_key"), "k3y");
}

// One picture of two fails, and the entries here have neither author nor content, yet their
// pictures are still asked for.
TEST_F(WeeklyArtsTest, AFailedPictureKeepsTheGalleryHiddenAndTheKeyOutOfTheLog) {
  Serve("/settings.json", Reply{200, R"({"isWeeklyArtsActive":true})"});
  Serve("/weekly-arts", Reply{200, R"([{"image_local_path":"a.png"},{"image_local_path":"gone.png"}])"});
  Serve("/fetch-image", [png = Png()](const SeenRequest& r, int) {
    return r.params.at("image") == "gone.png" ? Reply{404, "no"} : Reply{200, png, "image/png"};
  });
  // The capture starts before the page exists, so messages from its first steps are checked too.
  LogCapture log;
  WeeklyArtsLoader* page = Page();
  ASSERT_TRUE(Pump([&] { return page->loadingText->text != ""; }));
  ASSERT_TRUE(Pump([&] { return page->loadingText->text == "Failed to load some images. Please check your internet connection."; }));
  // Further frames give a late change the chance to show the gallery, which the next check would
  // catch.
  StepFrames(10);
  EXPECT_FALSE(page->artsParent->activeSelf());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Error loading image from URL: "));
  // The key travels as a request parameter, so a message that quoted the full address would
  // contain it. Each captured entry is searched, not just the error above.
  for (const LogEntry& e : log.entries()) EXPECT_EQ(e.message.find("k3y"), std::string::npos) << e.message;
}

TEST_F(WeeklyArtsTest, TheSwitchesAndFailuresOfTheSettingsShowTheirTexts) {
  Serve("/settings.json", Reply{200, R"({"isWeeklyArtsActive":false})"});
  WeeklyArtsLoader* off = Page();
  ASSERT_TRUE(Pump([&] { return off->currentlyDisabledText->gameObject()->activeSelf(); }));
  EXPECT_FALSE(off->loadingText->gameObject()->activeSelf());
  // When the settings switch the gallery off, the list is not even requested.
  EXPECT_TRUE(Requests("/weekly-arts").empty());
}

// A 500 reply must end in a text on the page; otherwise it would wait for settings that never
// come.
TEST_F(WeeklyArtsTest, SettingsThatCannotBeFetchedFailTheGallery) {
  Serve("/settings.json", Reply{500, "down"});
  WeeklyArtsLoader* page = Page();
  ASSERT_TRUE(Pump([&] { return page->loadingText->text == "Failed to load weekly arts"; }));
  EXPECT_FALSE(page->artsParent->activeSelf());
}

// Builds a help page with three questions around a scroll view of a chosen size.
class HelpQuestionsTest : public ::testing::Test {
 protected:
  // The two heights decide whether there is anything to scroll: 900 in 300 can move, 200 in 300
  // cannot. The tree is wired while the root is inactive, because activation creates the entries
  // from the template and the list of questions.
  QuestionManager* Build(float viewportHeight, float contentHeight) {
    GameObject* root = GameObject::Create("Help");
    root->SetActive(false);
    auto* help = root->AddComponent<QuestionManager>();
    auto* scroll = root->AddComponent<ScrollRect>();
    auto* viewport = GameObject::Create("Viewport", root->transform())->AddComponent<RectTransform>();
    viewport->SetSizeDelta({400, viewportHeight});
    auto* content = GameObject::Create("Content", viewport->transform())->AddComponent<RectTransform>();
    content->SetSizeDelta({400, contentHeight});
    scroll->viewport = viewport;
    scroll->content = content;
    help->scrollRect = scroll;
    help->contentRect = content;
    help->questionsContainer = content->transform();
    // The template hangs below the root and not in the questions container, so Entries does not
    // return it.
    GameObject* entry = GameObject::Create("Question", root->transform());
    auto* q = entry->AddComponent<QuestionBehaviour>();
    q->questionText = GameObject::Create("Q", entry->transform())->AddComponent<Text>();
    q->answerText = GameObject::Create("A", entry->transform())->AddComponent<Text>();
    q->downArrow = GameObject::Create("Down", entry->transform())->AddComponent<CanvasGroup>();
    q->upArrow = GameObject::Create("Up", entry->transform())->AddComponent<CanvasGroup>();
    help->questionPrefab = entry;
    help->questions = {{"Why?", "Because."}, {"How?", "Like so."}, {"Where?", "Here."}};
    root->SetActive(true);
    return help;
  }
  // Passing true includes inactive objects, so hidden entries would be counted as well.
  std::vector<QuestionBehaviour*> Entries(QuestionManager* help) {
    return help->questionsContainer->gameObject()->GetComponentsInChildren<QuestionBehaviour>(true);
  }
  TestEngine engine;
};

TEST_F(HelpQuestionsTest, QuestionsAreNumberedAndFoldWithTheirArrows) {
  QuestionManager* help = Build(300, 200);
  auto entries = Entries(help);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0]->questionText->text, "1. Why?");
  EXPECT_EQ(entries[2]->questionText->text, "3. Where?");
  EXPECT_FALSE(entries[0]->isLastQuestion);
  EXPECT_TRUE(entries[2]->isLastQuestion);
  EXPECT_FALSE(entries[0]->answerText->gameObject()->activeSelf());
  // The test leaves the template active, so it is the page that hides it.
  EXPECT_FALSE(help->questionPrefab->activeSelf());
  entries[0]->TurnAnswer();
  // The arrows fade over time; 0.3 seconds is enough for the fade to end and the hidden arrow to
  // be switched off.
  engine.StepSeconds(0.3);
  EXPECT_TRUE(entries[0]->answerText->gameObject()->activeSelf());
  EXPECT_FALSE(entries[0]->downArrow->gameObject()->activeSelf());
  EXPECT_TRUE(entries[0]->upArrow->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(entries[0]->upArrow->alpha, 1.0f);
  // The same call folds the answer again, as it toggles the current state.
  entries[0]->TurnAnswer();
  engine.StepSeconds(0.3);
  EXPECT_FALSE(entries[0]->answerText->gameObject()->activeSelf());
  EXPECT_TRUE(entries[0]->downArrow->gameObject()->activeSelf());
}

TEST_F(HelpQuestionsTest, OnlyTheLastAnswerScrollsAndOnlyWhenTheContentIsTaller) {
  QuestionManager* tall = Build(300, 900);
  // A position of 1 is the top and 0 the bottom, so starting at the top makes a scroll to the end
  // visible.
  tall->scrollRect->SetVerticalNormalizedPosition(1.0f);
  // The middle question opens its answer but is not the last, so the view must stay at the top.
  Entries(tall)[1]->TurnAnswer();
  engine.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(tall->scrollRect->verticalNormalizedPosition(), 1.0f);
  Entries(tall)[2]->TurnAnswer();
  engine.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(tall->scrollRect->verticalNormalizedPosition(), 0.0f);

  // Content that fits reads as either end, so the content's own position tells.
  QuestionManager* small = Build(300, 200);
  Vec2 before = small->contentRect->anchoredPosition();
  Entries(small)[2]->TurnAnswer();
  engine.StepSeconds(0.2);
  EXPECT_EQ(small->contentRect->anchoredPosition(), before);
}

}  // namespace
}  // namespace game::testing
