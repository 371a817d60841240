/*
 * Drives the sandbox with random actions drawn from one seeded generator, each made through
 * buttons, the pointer, spawning or a save and restore. A run lasts a set number of actions, or a
 * set time when one is asked for. After an action that leaves too many objects, the world is
 * cleared and resident memory is measured. The end of the run turns logged errors and exceptions
 * into failures and compares the first and last measurements.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/core/ActionManager.h"
#include "game/core/ItemCategory.h"
#include "game/scene/AutosaveLoader.h"
#include "game/scene/AutosaveManager.h"
#include "game/core/TimeManager.h"
#include "tests/content/scenes/HumanPlayFixture.h"

namespace content {
namespace {

using engine::Vec2;

// Random play in the real sandbox: catalogue items spawned among each other, tapped,
// sliced, pinned, cabled, thrown, exploded, saved and restored, time stopped and slowed,
// all through the tool bar and the pointer as a player would. The world is cleared when it
// fills up. A short fixed-seed run is part of the suite; `scripts/soak SECONDS` runs it for
// as long as asked (BRELLOW_SOAK_SECONDS, BRELLOW_SOAK_SEED).
class RandomPlaySoakTest : public testing::HumanPlayFixture {
 protected:
  static constexpr int kShortRunActions = 60;
  // Clearing needs more than this many created objects, so 24 stay and 25 go. The count is checked
  // only between actions.
  static constexpr size_t kFullWorld = 24;
  // What the same world may grow between its first and its last clearing.
  static constexpr long kMemoryGrowthBoundMb = 256;

  // An unset or empty variable gives the fallback, while text that does not start with a number
  // gives 0, as strtol does.
  static long EnvNumber(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 10) : fallback;
  }
  // The second field of statm is the resident size in pages: 51200 pages of 4096 bytes come out as
  // 200 MB. An unreadable file leaves the counts at 0.
  static long ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
  }
  // Linux gives ru_maxrss in kilobytes. It is a high-water mark that never falls, so it is printed
  // but not used for the growth check.
  static long PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
  }

  // Values inside braces are evaluated left to right, so x is drawn before y.
  Vec2 RandomPoint() {
    std::uniform_real_distribution<float> x(-7, 7), y(0.5f, 6);
    return {x(random), y(random)};
  }
  // Picks evenly among created objects that still exist and have a physical body. The empty check
  // must come before the draw, because size() - 1 would wrap round on an empty list.
  game::PhysicalBehaviour* RandomObject() {
    std::vector<game::PhysicalBehaviour*> live;
    for (auto& made : game::ActionManager::Instance()->createdObjects)
      if (made)
        if (auto* body = made->GetComponent<game::PhysicalBehaviour>()) live.push_back(body);
    if (live.empty()) return nullptr;
    return live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(random)];
  }
  Vec2 RandomTarget() {
    game::PhysicalBehaviour* body = RandomObject();
    return body ? At(body->transform()) : RandomPoint();
  }
  void Click(const std::string& caption) {
    if (engine::Button* button = ButtonCaptioned(caption)) Press(button);
  }
  // Moves the held pointer in equal steps, one a frame. The last step has t = 1, so the pointer is
  // exactly on the end point when it is released.
  void StrokeBetween(Vec2 from, Vec2 to, int frames) {
    PressAt(ToScreen(from));
    engine::Vec2 screenTo = ToScreen(to);
    engine::Vec2 screenFrom = ToScreen(from);
    for (int i = 1; i <= frames; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(frames);
      engine::Input::InjectMouseMove(screenFrom + (screenTo - screenFrom) * t);
      engine.StepFrame();
    }
    ReleaseMouse();
  }

  void SpawnRandomItem(bool explosive) {
    const auto& items = game::ItemCatalogue::Items();
    std::vector<int32_t> ids;
    for (const auto& item : items)
      if (!explosive || item->itemCategory == game::ItemCategory::Pyrotechnic) ids.push_back(item->itemId);
    if (ids.empty()) return;
    SpawnAt(ids[std::uniform_int_distribution<size_t>(0, ids.size() - 1)(random)], RandomPoint());
  }
  // The target is a random object, or a random point in an empty world. Going back to Move matters
  // to Throw, which drags without choosing a tool.
  void TapWithInteract() {
    Click("Interact");
    Vec2 at = ToScreen(RandomTarget());
    PressAt(at);
    ReleaseMouse();
    Click("Move");
  }
  void Slice() {
    Click("Slice");
    Vec2 target = RandomTarget();
    PressAt(ToScreen(target + Vec2{-1.5f, 1}));
    engine.StepSeconds(0.6);  // the slice waits for a still pointer first
    // The stroke crosses the target diagonally: a target at (2, 3) is cut from (0.5, 4) to (3.5,
    // 2).
    StrokeBetween(target + Vec2{-1.5f, 1}, target + Vec2{1.5f, -1}, 8);
    Click("Move");
  }
  // The two ends are drawn independently, so both may land on the same object.
  void Join() {
    static const char* const kJoins[] = {"Pin", "Hard Pin", "Weld", "Rope", "Spring", "Signal", "Data", "Bandage", "Phase"};
    Click(kJoins[std::uniform_int_distribution<size_t>(0, std::size(kJoins) - 1)(random)]);
    StrokeBetween(RandomTarget(), RandomTarget(), 6);
    Click("Move");
  }
  // Only the sideways part can be negative, so the drag ends level with its start or above it.
  void Throw() {
    Vec2 from = RandomTarget();
    std::uniform_real_distribution<float> fling(-4, 4);
    StrokeBetween(from, from + Vec2{fling(random), std::abs(fling(random))}, 5);
  }
  // The world is collected before it is cleared, so a failed collection reports a failure and
  // leaves everything in place.
  void SaveAndRestore() {
    game::AutosaveManager* saves = game::AutosaveManager::Instance();
    auto* loader = engine::FindObjectOfType<game::AutosaveLoader>();
    if (!saves || !loader) return;
    auto data = saves->CollectSaveData();
    if (!data.ok()) {
      ADD_FAILURE() << "collecting the world failed: " << data.error();
      return;
    }
    game::ActionManager::Instance()->ClearWorld(true);
    engine.StepFrame();
    loader->Load(*data);
    engine.StepFrames(2);
    // Whether time was stopped before the save or by the load, play goes on running after a
    // restore.
    if (game::TimeManager::isPaused) Click("Resume");
  }

  void RandomAction() {
    // Twelve equal chances: three of them spawn any item, a quarter of the actions. Case 3 adds a
    // pyrotechnic item and then taps a random object, not necessarily the new one.
    switch (std::uniform_int_distribution<int>(0, 11)(random)) {
      case 0: case 1: case 2: SpawnRandomItem(false); break;
      case 3: SpawnRandomItem(true); TapWithInteract(); break;
      case 4: TapWithInteract(); break;
      case 5: Slice(); break;
      case 6: Join(); break;
      case 7: Throw(); break;
      case 8: Click(game::TimeManager::isPaused ? "Resume" : "Pause"); break;
      case 9: Click("Slow"); break;
      case 10: SaveAndRestore(); break;
      case 11: Click("Undo"); break;
    }
    engine.StepFrames(std::uniform_int_distribution<int>(2, 30)(random));
  }

  std::mt19937 random;
};

TEST_F(RandomPlaySoakTest, EverythingTogetherRunsWithoutAnErrorOrGrowingMemory) {
  // Capturing starts before the sandbox loads, so errors logged while loading count too.
  engine::LogCapture log;
  LoadSandbox();
  const long seconds = EnvNumber("BRELLOW_SOAK_SECONDS", 0);
  random.seed(static_cast<unsigned>(EnvNumber("BRELLOW_SOAK_SEED", 1)));
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);

  long firstClear = -1, lastClear = -1;
  int actions = 0, clears = 0;
  // With no time asked for, the deadline is already past and only the action count decides.
  auto goOn = [&] {
    return seconds > 0 ? std::chrono::steady_clock::now() < until : actions < kShortRunActions;
  };
  // A failure added with ADD_FAILURE is not fatal, so the run carries on after it.
  for (; goOn() && !HasFatalFailure(); ++actions) {
    RandomAction();
    if (game::ActionManager::Instance()->createdObjects.size() > kFullWorld) {
      game::ActionManager::Instance()->ClearWorld(true);
      // Memory is read a few frames after the clearing, so each measurement is taken at the same
      // point of the cycle.
      engine.StepFrames(3);
      lastClear = ResidentMb();
      ++clears;
      if (firstClear < 0) firstClear = lastClear;
    }
  }
  std::printf("soak: %d actions, %d clears, resident after the first clear %ld MB, after the last %ld MB, peak %ld MB\n",
              actions, clears, firstClear, lastClear, PeakMb());
  for (const engine::LogEntry& entry : log.entries())
    if (entry.level == engine::LogLevel::Error || entry.level == engine::LogLevel::Exception)
      ADD_FAILURE() << engine::Log::LevelName(entry.level) << ": " << entry.message;
  // A value of -1 means the world never filled up, and there is nothing to compare. A single
  // clearing gives a growth of 0; 300 MB rising to 500 MB would still pass.
  if (firstClear >= 0) {
    EXPECT_LT(lastClear - firstClear, kMemoryGrowthBoundMb);
  }
}

}  // namespace
}  // namespace content
