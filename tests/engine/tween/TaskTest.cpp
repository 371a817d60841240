/*
 * Checks coroutine tasks that wait on time, frames, predicates or other tasks while a TestEngine
 * steps the frames. A task runs at once up to its first wait, and later engine steps resume it.
 * The helper coroutines write through references to the test's locals, so results can be compared
 * after each step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/object/Time.h"
#include "engine/testing/TestEngine.h"
#include "engine/tween/CancellationTokenSource.h"
#include "engine/tween/Tasks.h"

using namespace engine;

namespace {
Task WaitAndRecord(double seconds, CancellationToken token, bool realTime, std::vector<int>& out, int code) {
  bool elapsed = co_await Tasks::Delay(seconds, token, realTime);
  // The sign tells how the wait ended: code when the time elapsed, -code when it was cancelled.
  out.push_back(elapsed ? code : -code);
}

Task Frames(int& count, int frames) {
  for (int i = 0; i < frames; ++i) {
    ++count;
    // The wait follows the increment, so two frames need two steps: count is 1 at the start, 2
    // after one step, and the loop ends on the next.
    co_await Tasks::NextFrame();
  }
}

Task Outer(int& count, bool& done) {
  co_await Frames(count, 2);
  done = true;
}

// Counts destroyed coroutine frames, since a local of a suspended coroutine dies with its frame.
struct Tracer {
  int* destroyed;
  ~Tracer() { ++*destroyed; }
};

Task HoldsTracer(int& destroyed) {
  Tracer tracer{&destroyed};
  co_await Tasks::Delay(100.0);
}

Task Nested(int& destroyed) {
  Tracer tracer{&destroyed};
  co_await HoldsTracer(destroyed);
}
}  // namespace

TEST(Tasks, DelayEndsInGameOrRealTimeAndCancelledOneReturnsFalse) {
  TestEngine engine;
  std::vector<int> out;
  CancellationTokenSource cts;
  Task game = WaitAndRecord(1.0, {}, false, out, 1);
  // The returned Task is dropped, yet the wait goes on and records 2, so the handle does not keep
  // the coroutine alive.
  WaitAndRecord(1.0, {}, true, out, 2);
  Task cancelled = WaitAndRecord(1.0, cts.Token(), false, out, 3);
  EXPECT_FALSE(game.IsCompleted());
  Time::SetTimeScale(0.0f);
  engine.StepSeconds(1.1);
  EXPECT_EQ(out, (std::vector<int>{2})) << "game-time delays hold while paused";
  cts.Cancel();
  engine.StepFrame();
  EXPECT_EQ(out, (std::vector<int>{2, -3}));
  EXPECT_TRUE(cancelled.IsCompleted());
  Time::SetTimeScale(1.0f);
  engine.StepSeconds(1.1);
  EXPECT_EQ(out, (std::vector<int>{2, -3, 1}));
  EXPECT_TRUE(game.IsCompleted());
  // The token was cancelled above, so -4 is recorded without an engine step.
  WaitAndRecord(1.0, cts.Token(), false, out, 4);
  WaitAndRecord(0.0, {}, false, out, 5);
  EXPECT_EQ(out, (std::vector<int>{2, -3, 1, -4, 5})) << "an already cancelled or empty delay returns at once";
}

TEST(Tasks, NextFrameAndAwaitingAnotherTask) {
  TestEngine engine;
  int count = 0;
  bool done = false;
  Outer(count, done);
  EXPECT_EQ(count, 1) << "a task runs at once until its first wait";
  engine.StepFrame();
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(done);
  engine.StepFrame();
  EXPECT_TRUE(done);
}

TEST(Tasks, WaitUntilHoldsUntilThePredicateOrCancellation) {
  TestEngine engine;
  bool flag = false;
  std::vector<int> out;
  CancellationTokenSource cts;
  // The lambda captures nothing and takes its state as parameters, because those are kept in the
  // coroutine frame, while captures would live in the lambda object.
  auto waiter = [](std::function<bool()> pred, CancellationToken token, std::vector<int>& o, int code) -> Task {
    o.push_back((co_await Tasks::WaitUntil(std::move(pred), token)) ? code : -code);
  };
  waiter([&] { return flag; }, {}, out, 1);
  waiter([] { return false; }, cts.Token(), out, 2);
  engine.StepFrames(3);
  EXPECT_TRUE(out.empty());
  flag = true;
  cts.Cancel();
  engine.StepFrame();
  EXPECT_EQ(out, (std::vector<int>{1, -2}));
}

TEST(Tasks, ResetDestroysWaitingFramesAndTheirAwaiters) {
  int destroyed = 0;
  {
    // The inner scope ends the engine while both coroutines still wait; the counter is declared
    // outside because the tracers write to it during that teardown.
    TestEngine engine;
    Nested(destroyed);
    engine.StepFrame();
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 2);
}
