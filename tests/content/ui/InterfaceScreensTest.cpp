/*
 * Builds the tutorial window and the statistics page on a canvas and checks them through their
 * managers' fields. The tutorial test follows the window from its timed opening through paging to
 * closing, with the time scale changing along the way. The statistics test records values while
 * the page is hidden, then shows it and reads the lines it lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../game/support/SandboxFixture.h"
#include "content/ui/StatisticsScreen.h"
#include "content/ui/TutorialWindow.h"
#include "engine/object/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextSprites.h"
#include "game/core/StatisticsManager.h"
#include "game/core/TutorialManager.h"

namespace content {
namespace {

using engine::GameObject;

class InterfaceScreensTest : public game::testing::SandboxFixture {
 protected:
  // The tutorial stops time, and a test that fails before pressing OK would otherwise leave the
  // global scale at 0.
  void TearDown() override { engine::Time::SetTimeScale(1); }
  engine::Transform* Canvas() { return engine::Canvas::Create("Canvas")->transform(); }
  static engine::Button* ButtonOf(GameObject* go) { return go->GetComponent<engine::Button>(); }
  // Children already marked for destruction can still hang under the list, so they are left out.
  // Each remaining child must carry a Text.
  static std::vector<std::string> Lines(GameObject* list) {
    std::vector<std::string> lines;
    for (engine::Transform* child : list->transform()->children())
      if (!child->gameObject()->IsDestroyRequested()) lines.push_back(child->GetComponent<engine::Text>()->text);
    return lines;
  }
};

TEST_F(InterfaceScreensTest, EveryTutorialHasItsPicturesAndTheWindowPagesThroughThem) {
  game::TutorialManager* m = BuildTutorialWindow(Canvas());
  ASSERT_EQ(m->tutorials.size(), 4u);
  for (const auto& tutorial : m->tutorials) {
    ASSERT_TRUE(tutorial);
    ASSERT_FALSE(tutorial->images.empty());
    for (const auto& page : tutorial->images) EXPECT_TRUE(page);
  }
  EXPECT_FALSE(m->tutorialWindow->activeSelf());

  // Just over a second lets the start tutorial open by itself. Opening it sets the time scale to
  // 0.
  StepSeconds(1.1);
  ASSERT_TRUE(m->tutorialWindow->activeSelf()) << "the start tutorial a second in";
  EXPECT_EQ(engine::Time::timeScale(), 0);
  // The first page has nothing before it, so the back button stays hidden until the next page is
  // shown.
  EXPECT_FALSE(m->previousButton->activeSelf());
  ButtonOf(m->nextButton.get())->Press();
  EXPECT_EQ(m->tutorialImage->sprite, m->tutorials[kStartTutorial]->images[1]);
  EXPECT_TRUE(m->previousButton->activeSelf());
  ButtonOf(m->previousButton.get())->Press();
  EXPECT_EQ(m->currentPage, 0);

  // The flag makes the test fail if no button named OK exists, rather than pass over the closing.
  bool closed = false;
  for (engine::Button* b : m->tutorialWindow->GetComponentsInChildren<engine::Button>())
    if (b->gameObject()->name == "OK") {
      b->Press();
      closed = true;
    }
  ASSERT_TRUE(closed);
  EXPECT_FALSE(m->tutorialWindow->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(InterfaceScreensTest, TheStatisticsPageListsCountsAndDefeatedBossesWithTheirPictures) {
  game::StatisticsManager* m = BuildStatisticsScreen(Canvas());
  GameObject* page = StatisticsPage();
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->activeSelf());
  // The list lines name these sprites in their tags, so both must be findable by exactly these
  // names.
  EXPECT_TRUE(engine::TextSprites::Find("Brellow"));
  EXPECT_TRUE(engine::TextSprites::Find("Moon Boss"));

  // Both values are set while the page is inactive, so the lines below show that it picks up
  // earlier changes once activated.
  m->AddValue(kBrellowStatistic, 2);
  m->SetDefeatedBoss(kHalloweenBossStatistic);
  page->SetActive(true);
  StepFrames(1);
  // Comparing whole vectors also proves that nothing else is listed, such as statistics without a
  // count.
  EXPECT_EQ(Lines(m->brellowsContent.get()),
            std::vector<std::string>{"<sprite name=\"Brellow\"> Brellow Destroyed: 2"});
  EXPECT_EQ(Lines(m->bossesContent.get()),
            std::vector<std::string>{"<sprite name=\"Halloween Boss\"> Halloween Boss"});
  EXPECT_TRUE(m->defeatedBossesText->activeSelf());
  EXPECT_TRUE(m->defeatedBossesResetButton->activeSelf());
  EXPECT_TRUE(m->IsBossDefeated(kHalloweenBossStatistic));
  EXPECT_FALSE(m->IsBossDefeated(kMoonBossStatistic));
}

}  // namespace
}  // namespace content
