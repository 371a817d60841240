#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "engine/testing/TestEngine.h"

using namespace engine;

namespace {
// Waits for the fixed step and the end of the frame, started at the moments a game starts
// them: from Update, from FixedUpdate and from inside another routine's resumption.
class PhaseWaiter : public Behaviour {
 public:
  bool startInUpdate = false, startInFixedUpdate = false;
  int ends = 0, fixedSteps = 0, chainedEnds = 0, endFrame = -1;

  void Update() override {
    if (startInUpdate) StartCoroutine(EndOnce());
    startInUpdate = false;
  }
  void FixedUpdate() override {
    if (startInFixedUpdate) StartCoroutine(EndOnce());
    startInFixedUpdate = false;
  }
  Routine EndOnce() {
    co_await wait::EndOfFrame();
    ++ends;
    endFrame = static_cast<int>(Time::frameCount());
  }
  Routine FixedThenEnd() {
    co_await wait::FixedUpdate();
    ++fixedSteps;
    co_await wait::EndOfFrame();
    ++ends;
    StartCoroutine(Chained());
  }
  Routine Chained() {
    co_await wait::EndOfFrame();
    ++chainedEnds;
  }
};
}  // namespace

// The fixed step and the end of the frame skip their look through the routines while none
// waits for them: each way of starting such a wait, after frames in which nobody waited,
// must still be resumed in the phase it asked for.
TEST(PhaseWaits, AWaitForAPhaseIsResumedAfterFramesWithNoneWaiting) {
  TestEngine engine;
  auto* w = GameObject::Create("w")->AddComponent<PhaseWaiter>();
  engine.StepFrames(5);

  w->startInUpdate = true;
  engine.StepFrame();
  EXPECT_EQ(w->ends, 1) << "started in Update, resumed at the end of the same frame";
  EXPECT_EQ(w->endFrame, static_cast<int>(Time::frameCount()));

  engine.StepFrames(5);
  w->startInFixedUpdate = true;
  engine.StepSeconds(0.1);
  EXPECT_EQ(w->ends, 2) << "started in a fixed step";

  engine.StepFrames(5);
  w->StartCoroutine(w->FixedThenEnd());
  engine.StepSeconds(0.1);
  EXPECT_EQ(w->fixedSteps, 1);
  EXPECT_EQ(w->ends, 3);
  EXPECT_EQ(w->chainedEnds, 1) << "started while the end of a frame resumed routines";
}

namespace {
// Records the frame, counted from its start, in which each timed wait ends.
class TimedWaiter : public Behaviour {
 public:
  int64_t startFrame = 0;
  std::vector<std::pair<char, int64_t>> ends;

  Routine Game(char tag, double seconds) {
    co_await wait::Seconds(seconds);
    ends.push_back({tag, Time::frameCount() - startFrame});
  }
  Routine Real(char tag, double seconds) {
    co_await wait::SecondsRealtime(seconds);
    ends.push_back({tag, Time::frameCount() - startFrame});
  }
  Routine FramesThenGame(char tag, int frames, double seconds) {
    for (int i = 0; i < frames; ++i) co_await wait::NextFrame();
    co_await wait::Seconds(seconds);
    ends.push_back({tag, Time::frameCount() - startFrame});
  }
  Routine GameThenSooner() {
    co_await wait::Seconds(0.105);
    ends.push_back({'c', Time::frameCount() - startFrame});
    StartCoroutine(Game('d', 0.022));
  }
};
}  // namespace

// Timed waits are found by their due times: each must still end in the first frame its
// time has come, and waits ending in one frame end in the order their routines started,
// whichever is due first. Among them: a wait started later that ends sooner, one started
// from a resumed routine, one after waits for the next frame, one in real time, a stopped
// one, and many stopped ones piled up before their time.
TEST(PhaseWaits, TimedWaitsEndInTheFirstFrameTheirTimeHasCome) {
  TestEngine engine;
  auto* w = GameObject::Create("w")->AddComponent<TimedWaiter>();
  engine.StepFrames(3);
  w->startFrame = Time::frameCount();
  w->StartCoroutine(w->Real('r', 1.01));
  w->StartCoroutine(w->Game('g', 0.255));
  w->StartCoroutine(w->GameThenSooner());
  w->StartCoroutine(w->FramesThenGame('n', 3, 0.09));
  w->StartCoroutine(w->Game('x', 0.195));
  w->StartCoroutine(w->Game('y', 0.185));
  w->StopCoroutine(w->StartCoroutine(w->Game('z', 0.1)));
  engine.StepFrames(2);
  for (int i = 0; i < 300; ++i) w->StopCoroutine(w->StartCoroutine(w->Game('s', 100.0)));
  w->StartCoroutine(w->Game('a', 0.055));
  engine.StepFrames(70);
  // Due after 3.3 frames from frame 2, 6.3, 5.4 from frame 3, 1.3 from frame 7, 11.7 and
  // 11.1, 15.3 and 60.6.
  std::vector<std::pair<char, int64_t>> expected{{'a', 6},  {'c', 7},  {'n', 9},  {'d', 9},
                                                 {'x', 12}, {'y', 12}, {'g', 16}, {'r', 61}};
  EXPECT_EQ(w->ends, expected);
}

namespace {
// Routines that end in each way a routine can end, beside timed waits that go on.
class Ender : public Behaviour {
 public:
  Coroutine selfStopping;
  int afterStop = 0;

  Routine Finishes() { co_await wait::NextFrame(); }
  Routine WaitsLong() { co_await wait::Seconds(100.0); }
  Routine StopsItself() {
    co_await wait::NextFrame();
    StopCoroutine(selfStopping);
    co_await wait::NextFrame();
    ++afterStop;
  }
};
}  // namespace

// Ended routines are cleared away only after one ends: those that finish, are stopped by
// handle, stop themselves while running, or go with their owner's disable. The routines
// still waiting must be found by their ids in the list that remains.
TEST(PhaseWaits, EndedRoutinesGoAndTheRestStillEndOnTime) {
  TestEngine engine;
  auto* w = GameObject::Create("w")->AddComponent<TimedWaiter>();
  auto* e = GameObject::Create("e")->AddComponent<Ender>();
  auto* owner = GameObject::Create("owner")->AddComponent<Ender>();
  engine.StepFrames(2);
  size_t before = Runtime::Get().liveRoutineCount();
  w->startFrame = Time::frameCount();
  w->StartCoroutine(w->Game('a', 0.31));
  e->StartCoroutine(e->Finishes());
  e->StopCoroutine(e->StartCoroutine(e->WaitsLong()));
  e->selfStopping = e->StartCoroutine(e->StopsItself());
  owner->StartCoroutine(owner->WaitsLong());
  owner->StartCoroutine(owner->WaitsLong());
  engine.StepFrames(2);
  owner->SetEnabled(false);
  w->StartCoroutine(w->Game('b', 0.12));
  engine.StepFrames(2);
  EXPECT_EQ(Runtime::Get().liveRoutineCount(), before + 2) << "only the two timed waits are left";
  engine.StepFrames(20);
  std::vector<std::pair<char, int64_t>> expected{{'b', 10}, {'a', 19}};
  EXPECT_EQ(w->ends, expected);
  EXPECT_EQ(e->afterStop, 0);
  EXPECT_EQ(Runtime::Get().liveRoutineCount(), before);
}
