/*
 * Tests the statistics manager, which turns numeric ids into stored counters and shows them as
 * text lines in two lists. MakeManager builds it with a small table of entries. Tests then change
 * counters through the manager or directly in Prefs and read the visible lines back with LinesOf.
 * Counters and defeated bosses share one storage and one id space, but are listed and reset
 * separately. Anything a test wants present at creation must be written to Prefs before
 * MakeManager is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/SandboxFixture.h"
#include "engine/io/Prefs.h"
#include "engine/object/Templates.h"
#include "engine/ui/Text.h"
#include "game/core/StatisticsManager.h"
#include "game/core/StatisticsUI.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Prefs;
using Lines = std::vector<std::string>;

class StatisticsManagerTest : public testing::SandboxFixture {
 protected:
  // Human (id 1, listed from the start), Android (id 2, hidden until one is destroyed),
  // two bosses (ids 4 and 6) and a second entry for id 1, which must be skipped.
  StatisticsManager* MakeManager() {
    auto* go = GameObject::Create("Statistics");
    // The object is inactive until every field is set, as activation is what builds the key map,
    // seeds the counters and fills both lists.
    go->SetActive(false);
    auto* m = go->AddComponent<StatisticsManager>();
    m->statistics = {{StatisticType::DestroyedCount, "Human", 1, false},
                     {StatisticType::DestroyedCount, "Android", 2, true},
                     {StatisticType::DefeatedBoss, "Keeper", 4, false},
                     {StatisticType::DefeatedBoss, "Pumpkin", 6, false},
                     {StatisticType::DestroyedCount, "Ghost", 1, true}};
    m->brellowsContent = GameObject::Create("Brellows");
    m->bossesContent = GameObject::Create("Bosses");
    m->defeatedBossesText = GameObject::Create("Heading");
    m->defeatedBossesResetButton = GameObject::Create("Reset bosses");
    // The line template keeps its Text on a child, not on the root, which is why LinesOf searches
    // the children for it.
    GameObject* line = engine::Templates::CreateRoot("Line");
    GameObject::Create("Label", line->transform())->AddComponent<engine::Text>();
    m->textTemplate = line;
    go->SetActive(true);
    return m;
  }

  static Lines LinesOf(GameObject* content) {
    Lines out;
    for (engine::Transform* child : content->transform()->children()) {
      // Lines from an earlier refresh can still hang under the content until their destruction is
      // carried out; counting them would show old and new lines together.
      if (child->gameObject()->IsDestroyRequested()) continue;
      EXPECT_TRUE(child->gameObject()->activeSelf());
      out.push_back(child->gameObject()->GetComponentInChildren<engine::Text>()->text);
    }
    return out;
  }
};

TEST_F(StatisticsManagerTest, CreationMapsFirstEntryOfAnIdAndSeedsMissingCounters) {
  // Written before the manager exists, so seeding meets a counter that is already there and must
  // leave it at 1.
  Prefs::SetInt("DefeatedBoss_Keeper", 1);
  StatisticsManager* m = MakeManager();
  EXPECT_EQ(StatisticsManager::Instance, m);
  // Five entries give four keys, because the second entry for id 1 is dropped and the first keeps
  // the id. The dropped entry gets no stored counter either.
  EXPECT_EQ(m->statisticKeys.size(), 4u);
  EXPECT_EQ(m->statisticKeys[1], "DestroyedCount_Human");
  EXPECT_FALSE(Prefs::HasKey("DestroyedCount_Ghost"));
  EXPECT_TRUE(Prefs::HasKey("DestroyedCount_Android"));
  EXPECT_EQ(Prefs::GetInt("DefeatedBoss_Keeper", -1), 1) << "an existing counter is kept";

  // Human is listed even at 0, while Android is seeded but stays hidden at 0. Of the bosses only
  // Keeper appears, since Pumpkin has not been defeated.
  EXPECT_EQ(LinesOf(m->brellowsContent.get()), Lines{"<sprite name=\"Human\"> Human Destroyed: 0"});
  EXPECT_EQ(LinesOf(m->bossesContent.get()), Lines{"<sprite name=\"Keeper\"> Keeper"});
  EXPECT_TRUE(m->defeatedBossesText->activeSelf());
  EXPECT_TRUE(m->defeatedBossesResetButton->activeSelf());
}

TEST_F(StatisticsManagerTest, CountsAndBossesThroughTheirIds) {
  StatisticsManager* m = MakeManager();
  EXPECT_FALSE(m->defeatedBossesText->activeSelf());
  // Amounts add up, 1 + 2 = 3. The unknown id 99 must be ignored: were it turned into an empty
  // name, the bare key "DestroyedCount_" would appear.
  m->AddValue(2, 1);
  m->AddValue(2, 2);
  m->AddValue(99, 5);
  m->SetDefeatedBoss(99);
  EXPECT_FALSE(Prefs::HasKey("DestroyedCount_"));
  EXPECT_EQ(Prefs::GetInt("DestroyedCount_Android"), 3);

  m->SetDefeatedBoss(6);
  // A boss is defeated only when its stored value is exactly 1, so 2 does not count and Keeper is
  // also missing from the list below.
  Prefs::SetInt("DefeatedBoss_Keeper", 2);
  struct Case {
    int id;
    bool defeated;
  };
  for (Case c : {Case{6, true}, Case{4, false}, Case{99, false}, Case{1, false}})
    EXPECT_EQ(m->IsBossDefeated(c.id), c.defeated) << c.id;

  // Keeper was changed directly in Prefs, so the lists are rebuilt explicitly before they are
  // read.
  m->UpdateStatisticsUI();
  StepFrames(1);
  EXPECT_EQ(LinesOf(m->brellowsContent.get()),
            (Lines{"<sprite name=\"Human\"> Human Destroyed: 0", "<sprite name=\"Android\"> Android Destroyed: 3"}));
  EXPECT_EQ(LinesOf(m->bossesContent.get()), Lines{"<sprite name=\"Pumpkin\"> Pumpkin"});
  EXPECT_TRUE(m->defeatedBossesResetButton->activeSelf());
}

TEST_F(StatisticsManagerTest, ResetAsksFirstAndClearsOnlyItsOwnType) {
  StatisticsManager* m = MakeManager();
  m->AddValue(1, 4);
  m->SetDefeatedBoss(4);

  // The argument selects the type: 1 is the bosses, 0 the destroyed counts. The call only opens
  // the dialogue; nothing is cleared until button 0, "Yes", is pressed.
  m->ResetStatisticsConfrimation(1);
  EXPECT_EQ(dialogueManager->informationText->text,
            "Are you sure you want to reset the statistics for all defeated bosses?\nThis action cannot be undone");
  EXPECT_EQ(dialogueManager->buttonsText[0]->text, "Yes");
  EXPECT_EQ(dialogueManager->buttonsText[1]->text, "No");
  dialogueManager->buttons[1]->Press();
  EXPECT_TRUE(m->IsBossDefeated(4)) << "No changes nothing";

  m->ResetStatisticsConfrimation(0);
  EXPECT_EQ(dialogueManager->informationText->text,
            "Are you sure you want to reset the statistics for all destroyed brellows?\nThis action cannot be undone");
  dialogueManager->buttons[0]->Press();
  EXPECT_EQ(Prefs::GetInt("DestroyedCount_Human"), 0);
  EXPECT_TRUE(m->IsBossDefeated(4)) << "resetting counts leaves bosses";

  // The count is raised again from 0 so that the boss reset has something it could wrongly clear.
  // ResetStatistics acts at once, without the dialogue.
  m->AddValue(1, 2);
  m->ResetStatistics(1);
  StepFrames(1);
  EXPECT_FALSE(m->IsBossDefeated(4));
  EXPECT_EQ(Prefs::GetInt("DestroyedCount_Human"), 2) << "resetting bosses leaves counts";
  EXPECT_TRUE(LinesOf(m->bossesContent.get()).empty());
  // With no defeated boss left, the heading must disappear along with the lines.
  EXPECT_FALSE(m->defeatedBossesText->activeSelf());
}

TEST_F(StatisticsManagerTest, ShowingThePageRefreshesIt) {
  StatisticsManager* m = MakeManager();
  auto* page = GameObject::Create("Page");
  page->AddComponent<StatisticsUI>();
  page->SetActive(false);
  // The counter is written behind the manager's back while the page is hidden. The new line can
  // therefore only come from the refresh that activating the page causes.
  Prefs::SetInt("DestroyedCount_Android", 7);
  page->SetActive(true);
  StepFrames(1);
  EXPECT_EQ(LinesOf(m->brellowsContent.get()).back(), "<sprite name=\"Android\"> Android Destroyed: 7");
}

}  // namespace
}  // namespace game
