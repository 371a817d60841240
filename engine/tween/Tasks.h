#pragma once
#include <functional>
#include <type_traits>

#include "engine/base/AwaitedPredicate.h"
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
// A lambda that owns what it captures is named before the co_await (see AwaitedPredicate.h).
UntilAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
template <typename F>
  requires(std::is_invocable_r_v<bool, F&> && !std::is_same_v<std::remove_cvref_t<F>, std::function<bool()>>)
UntilAwaiter WaitUntil(F&& predicate, CancellationToken token = {}) {
  static_assert(kAwaitedPredicateSafe<F&&>, "name a lambda that owns its captures before awaiting it");
  return WaitUntil(std::function<bool()>(std::forward<F>(predicate)), std::move(token));
}

}  // namespace Tasks
}  // namespace engine
