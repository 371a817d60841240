/*
 * Kills one creature of each of five kinds in the sandbox and checks that every death lands on
 * that kind's own line of the statistics page. The page is opened through the options menu and
 * read twice, before and after the kills, and the first reading is closed again before any body is
 * spawned. Lines are compared as whole strings, sprite tag included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HumanPlayFixture.h"
#include "content/catalogue/Creatures.h"
#include "content/catalogue/Humans.h"
#include "engine/ui/Text.h"
#include "game/core/StatisticsManager.h"
#include "game/living/LivingBehaviour.h"

namespace content {
namespace {

// The sandbox's bodies killed, then the statistics page opened from the options.
class CreatureStatisticsTest : public testing::HumanPlayFixture {
 protected:
  void Kill(game::HumanoidBehaviour* body) {
    game::LivingBehaviour* main = body->mainLivingBehaviour.get();
    // Damage is twice the health the body has now, so the same call suits kinds that start with
    // different health.
    main->Damage(main->health * 2, true, true, false, 1);
    engine.StepSeconds(0.5);
    ASSERT_TRUE(main->isDead);
  }
  std::vector<std::string> StatisticsLines() {
    Press(ButtonCaptioned("Options"));
    Press(ButtonCaptioned("Statistics"));
    std::vector<std::string> lines;
    engine::GameObject* list = game::StatisticsManager::Instance->brellowsContent.get();
    for (auto* text : list->GetComponentsInChildren<engine::Text>()) lines.push_back(text->text);
    return lines;
  }
  // The whole line must be equal, so a count of 1 is not mistaken for the start of 10.
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(CreatureStatisticsTest, EachKindOfCreatureCountsUnderItsOwnKind) {
  struct Case {
    int32_t id;
    const char* kind;
  };
  const Case cases[] = {{kHumanId, "Brellow"},
                        {kAcidBrellowId, "Acid Brellow"},
                        {kGrapeBrellowId, "Grape Brellow"},
                        {kPumpedBrellowId, "Pumped Brellow"},
                        {kPatrolZombieId, "Patrol Zombie"}};
  LoadSandbox();
  std::vector<std::string> before = StatisticsLines();
  EXPECT_TRUE(Has(before, "<sprite name=\"Brellow\"> Brellow Destroyed: 0"));
  EXPECT_EQ(before.size(), 1u) << "the other kinds are listed once one has died";
  Press(ButtonCaptioned("Close", 0));

  float x = -6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // x grows by 3 before use, which puts the five bodies at -3, 0, 3, 6 and 9, apart from one
    // another.
    game::PhysicalBehaviour* spawned = SpawnAt(c.id, {x += 3, 1.6f});
    ASSERT_NE(spawned, nullptr);
    auto* body = spawned->GetComponent<game::HumanoidBehaviour>();
    ASSERT_NE(body, nullptr);
    Kill(body);
  }
  std::vector<std::string> after = StatisticsLines();
  // A death booked under the wrong kind fails twice: an acid one counted as plain would leave
  // "Brellow" at 2 and its own line missing.
  for (const Case& c : cases)
    EXPECT_TRUE(Has(after, "<sprite name=\"" + std::string(c.kind) + "\"> " + c.kind + " Destroyed: 1")) << c.kind;
}

}  // namespace
}  // namespace content
