#pragma once
#include <functional>

#include "engine/tween/CancellationToken.h"
#include "engine/tween/Task.h"

namespace engine {

// What a Task may co_await. Each resumes in the frame's update phase on the main thread;
// a cancelled token is noticed at the next check and makes the wait return false.
namespace Tasks {

struct DelayAwaiter {
  double seconds;
  CancellationToken token;
  bool realTime;
  bool result = true;
  bool await_ready();
  void await_suspend(Task::Handle h);
  bool await_resume() const { return result; }
};

struct NextFrameAwaiter {
  bool await_ready() const { return false; }
  void await_suspend(Task::Handle h);
  void await_resume() const {}
};

struct UntilAwaiter {
  std::function<bool()> predicate;
  CancellationToken token;
  bool result = true;
  bool await_ready();
  void await_suspend(Task::Handle h);
  bool await_resume() const { return result; }
};

// True once `seconds` of game time (frozen while the time scale is 0), or of real time,
// have passed; false when the token was cancelled first. A wait of 0 or less (or not a
// number) returns at once.
DelayAwaiter Delay(double seconds, CancellationToken token = {}, bool realTime = false);
// Resumes in the next frame's update phase.
NextFrameAwaiter NextFrame();
// True once the predicate holds (checked at once, then every frame); false when cancelled.
UntilAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token = {});

}  // namespace Tasks
}  // namespace engine
