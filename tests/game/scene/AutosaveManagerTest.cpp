/*
 * Checks the autosave service's settings and its timer. The settings are static calls that act on
 * the current service, if there is one, while the on/off switch is a static of its own. Saves are
 * counted through the line they log, not through files.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/testing/TestEngine.h"
#include "game/scene/AutosaveManager.h"

using namespace engine;

namespace game {
namespace {

// Matches the whole message, so a change to that text in the service makes every count 0.
size_t SavesIn(const LogCapture& log) {
  size_t n = 0;
  for (const LogEntry& e : log.entries()) n += e.message == "[AutosaveManager] Autosave in progress..." ? 1 : 0;
  return n;
}

struct AutosaveManagerTest : ::testing::Test {
  TestEngine engine;
  // The switch is static and outlives the fixture, so it is set back for the tests that follow.
  ~AutosaveManagerTest() override { AutosaveManager::AutosaveEnabled = true; }
};

TEST_F(AutosaveManagerTest, SettersWithoutAServiceTouchOnlyTheSwitch) {
  AutosaveManager::SetAutosaveInterval(1);
  AutosaveManager::SetAutosaveLimit(2);
  AutosaveManager::SetAutosaveEnabled(false);
  EXPECT_FALSE(AutosaveManager::AutosaveEnabled);
  // With no service to hold them, the values 1 and 2 are dropped and the getters answer with
  // defaults.
  EXPECT_FLOAT_EQ(AutosaveManager::GetAutosaveInterval(), 5);
  EXPECT_EQ(AutosaveManager::GetAutosaveLimit(), 6);
}

TEST_F(AutosaveManagerTest, IntervalAndLimitAreClampedOnTheService) {
  auto* service = GameObject::Create("Autosave")->AddComponent<AutosaveManager>();
  struct Case {
    float minutes;
    float seconds;
  };
  // Minutes become seconds with a floor of 10: 0.1 minutes would be 6 seconds and gives 10, and
  // 0.5 gives 30. NaN compares false with everything, yet must end at the floor too.
  for (Case c : {Case{0, 10}, Case{0.1f, 10}, Case{0.5f, 30}, Case{2, 120}, Case{-3, 10}, Case{NAN, 10}}) {
    AutosaveManager::SetAutosaveInterval(c.minutes);
    EXPECT_FLOAT_EQ(service->saveIntervalSeconds, c.seconds) << c.minutes;
  }
  for (auto [count, kept] : {std::pair{0, 1}, {-5, 1}, {1, 1}, {9, 9}}) {
    AutosaveManager::SetAutosaveLimit(count);
    EXPECT_EQ(service->maxAutosaveFiles, kept) << count;
  }
}

TEST_F(AutosaveManagerTest, TimedSavesWaitGameTimeAndFollowTheSwitch) {
  auto* service = GameObject::Create("Autosave")->AddComponent<AutosaveManager>();
  AutosaveManager::SetAutosaveInterval(0.25f);  // 15 s
  engine.StepFrame();
  EXPECT_TRUE(service->isAutosaveRunning());
  LogCapture log;
  Time::SetTimeScale(0);
  // Twenty seconds are longer than the interval, but they do not count while the time scale is 0.
  engine.StepSeconds(20);
  EXPECT_EQ(SavesIn(log), 0u) << "a stopped game waits";
  Time::SetTimeScale(1);
  engine.StepSeconds(15.1);
  EXPECT_EQ(SavesIn(log), 1u);

  AutosaveManager::SetAutosaveEnabled(false);
  EXPECT_FALSE(service->isAutosaveRunning());
  engine.StepSeconds(30);
  EXPECT_EQ(SavesIn(log), 1u);

  // A Ref reads as null once its object is destroyed, so it is safe to test after the frame.
  Ref<AutosaveManager> second = GameObject::Create("Second")->AddComponent<AutosaveManager>();
  engine.StepFrame();
  EXPECT_FALSE(second) << "a later service removes itself";
  EXPECT_EQ(AutosaveManager::Instance(), service);
}

}  // namespace
}  // namespace game
