/*
 * Runs TutorialManager against a small set of tutorials and checks when its window opens, how
 * pages turn and what happens to the time scale. Opening a tutorial records it in Prefs under
 * "Tutorial#" plus its id and stops the clock; closing puts the earlier scale back. The record
 * outlives the manager, so a tutorial opens once until ResetTutorials removes the keys. Make
 * builds the scene for each test, and ids are indexes into its tutorials list.
 */
#include <gtest/gtest.h>

#include "engine/io/Prefs.h"
#include "engine/object/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/core/TutorialManager.h"
#include "tests/game/support/SandboxFixture.h"

using namespace engine;

namespace game {
namespace {

class TutorialManagerTest : public testing::SandboxFixture {
 protected:
  static constexpr int kPaged = 0;
  static constexpr int kSingle = 1;
  static constexpr int kAnimated = 3;  // id 2 is left empty

  // Opening a tutorial sets the global scale to 0, and some tests end with a window still open.
  void TearDown() override { Time::SetTimeScale(1); }

  static std::shared_ptr<Sprite> Page() { return Sprite::Create(*Texture2D::Create(2, 2), {0, 0, 2, 2}); }

  // Assembles the manager while its object is inactive, because the start tutorial is decided from
  // showStart and the id once it wakes. The list has four slots: pictures at 0 and 1, an empty
  // slot at 2 and an animation at 3.
  TutorialManager* Make(bool showStart) {
    GameObject* go = GameObject::Create("Tutorials");
    go->SetActive(false);
    auto* m = go->AddComponent<TutorialManager>();
    m->showStartTutorial = showStart;
    m->startTutorialID = kPaged;
    auto paged = std::make_shared<Tutorial>();
    paged->images = {Page(), Page(), Page()};
    auto single = std::make_shared<Tutorial>();
    single->images = {Page()};
    auto animated = std::make_shared<Tutorial>();
    animated->isAnimated = true;
    animated->animationTrigger = "Play";
    m->tutorials = {paged, single, nullptr, animated};
    window = GameObject::Create("Window");
    window->SetActive(false);
    m->tutorialWindow = window;
    m->tutorialImage = GameObject::Create("Picture", window->transform())->AddComponent<Image>();
    m->tutorialAnimator = window->AddComponent<Animator>();
    m->previousButton = GameObject::Create("Previous");
    m->nextButton = GameObject::Create("Next");
    m->previousButton->SetActive(false);
    m->nextButton->SetActive(false);
    go->SetActive(true);
    return m;
  }

  GameObject* window = nullptr;
};

TEST_F(TutorialManagerTest, TheStartTutorialOpensASecondOfGameTimeAfterTheStart) {
  // The delay counts scaled time. Two seconds at scale 0 add nothing, 0.9 seconds at scale 1 are
  // still too short, and 0.2 more bring the total to 1.1, past the one second mark.
  Time::SetTimeScale(0);
  TutorialManager* m = Make(true);
  StepSeconds(2);
  EXPECT_FALSE(window->activeSelf()) << "paused at once: it waits for time to run";
  Time::SetTimeScale(1);
  StepSeconds(0.9);
  EXPECT_FALSE(window->activeSelf());
  StepSeconds(0.2);
  EXPECT_TRUE(window->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(m->currentTutorial, m->tutorials[kPaged]);
  EXPECT_EQ(Prefs::GetInt("Tutorial#0"), 1);
}

TEST_F(TutorialManagerTest, EachTutorialOpensOnceUntilTheyAreReset) {
  TutorialManager* m = Make(false);
  m->OpenTutorial(kSingle);
  ASSERT_TRUE(window->activeSelf());
  m->CloseTutorial();
  m->OpenTutorial(kSingle);
  EXPECT_FALSE(window->activeSelf()) << "shown before";

  // The old manager goes completely before a new one is made, so nothing held in its fields can
  // explain the refusal that follows; only the Prefs record is left.
  Object::DestroyImmediate(m->gameObject());
  m = Make(false);
  m->OpenTutorial(kSingle);
  EXPECT_FALSE(window->activeSelf()) << "remembered across scenes";

  m->ResetTutorials();
  EXPECT_FALSE(Prefs::HasKey("Tutorial#1"));
  m->OpenTutorial(kSingle);
  EXPECT_TRUE(window->activeSelf());
}

TEST_F(TutorialManagerTest, ClosingBringsBackTheTimeScaleItFound) {
  TutorialManager* m = Make(false);
  // A scale other than 1 shows that closing restores what was found and does not simply resume at
  // full speed.
  Time::SetTimeScale(0.2f);
  m->OpenTutorial(kSingle);
  EXPECT_EQ(Time::timeScale(), 0);
  // A refused request must not write its key, or the tutorial would count as shown without the
  // player ever seeing it.
  m->OpenTutorial(kAnimated);
  EXPECT_EQ(m->currentTutorial, m->tutorials[kSingle]) << "no second tutorial over an open one";
  EXPECT_FALSE(Prefs::HasKey("Tutorial#3")) << "so it opens when next asked";
  m->CloseTutorial();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  EXPECT_FALSE(window->activeSelf());
}

TEST_F(TutorialManagerTest, PagesTurnWithTheirButtonsShownOnlyWhereTheyLead) {
  TutorialManager* m = Make(false);
  m->OpenTutorial(kSingle);
  EXPECT_EQ(m->tutorialImage->sprite, m->tutorials[kSingle]->images[0]);
  EXPECT_FALSE(m->nextButton->activeSelf());
  EXPECT_FALSE(m->previousButton->activeSelf());
  m->CloseTutorial();

  m->OpenTutorial(kPaged);
  const auto& pages = m->tutorials[kPaged]->images;
  EXPECT_TRUE(m->nextButton->activeSelf());
  EXPECT_FALSE(m->previousButton->activeSelf());
  // Three pages have indexes 0 to 2, so two steps reach the end and the third call below changes
  // nothing. Going back three times passes 1 and 0 and then stays at 0.
  m->NextPage();
  m->NextPage();
  EXPECT_EQ(m->currentPage, 2);
  EXPECT_EQ(m->tutorialImage->sprite, pages[2]);
  EXPECT_FALSE(m->nextButton->activeSelf()) << "the last page";
  EXPECT_TRUE(m->previousButton->activeSelf());
  m->NextPage();
  EXPECT_EQ(m->currentPage, 2);
  m->PreviousPage();
  m->PreviousPage();
  m->PreviousPage();
  EXPECT_EQ(m->currentPage, 0);
  EXPECT_EQ(m->tutorialImage->sprite, pages[0]);
  EXPECT_FALSE(m->previousButton->activeSelf());
  EXPECT_TRUE(m->nextButton->activeSelf());
  m->CloseTutorial();
  // Closing on page 0 would leave the next button showing, as it leads somewhere there, so closing
  // has to hide it explicitly.
  EXPECT_FALSE(m->nextButton->activeSelf());
}

TEST_F(TutorialManagerTest, AnAnimatedTutorialRunsTheAnimatorAndAMissingOneOpensNothing) {
  TutorialManager* m = Make(false);
  EXPECT_FALSE(m->tutorialAnimator->enabled() && window->activeSelf());
  m->OpenTutorial(kAnimated);
  EXPECT_TRUE(m->tutorialAnimator->enabled());
  EXPECT_TRUE(window->activeSelf());
  m->CloseTutorial();

  // The ids cover an empty slot, an index past the four entries and a negative one. None may open
  // the window or leave a key behind.
  for (int id : {2, 7, -1}) {
    m->OpenTutorial(id);
    EXPECT_FALSE(window->activeSelf()) << id;
    EXPECT_FALSE(Prefs::HasKey("Tutorial#" + std::to_string(id)));
  }
  m->ResetTutorials();
  m->OpenTutorial(kSingle);
  EXPECT_FALSE(m->tutorialAnimator->enabled()) << "a picture tutorial stops the animation";
}

}  // namespace
}  // namespace game
