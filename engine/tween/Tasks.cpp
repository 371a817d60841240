/*
 * Builds the awaiters behind a task's timed, next-frame and conditional waits. For the timed and
 * conditional ones await_ready first decides whether to suspend at all; if so, await_suspend parks
 * the coroutine with the scheduler, and the outcome comes back through await_resume.
 */
#include "engine/tween/Tasks.h"

#include <cmath>

#include "engine/object/Time.h"
#include "engine/tween/TaskScheduler.h"

namespace engine {
namespace Tasks {

bool DelayAwaiter::await_ready() {
  if (token.IsCancellationRequested()) result = false;
  // Written as a negation because NaN fails every comparison; infinity needs its own test. Either
  // way the wait ends at once with result still true.
  return !result || !(seconds > 0.0) || !std::isfinite(seconds);
}

void DelayAwaiter::await_suspend(Task::Handle h) {
  TaskScheduler::Wait w;
  w.task = h;
  w.kind = realTime ? TaskScheduler::Kind::RealTime : TaskScheduler::Kind::GameTime;
  w.due = (realTime ? Time::realtimeAsDouble() : Time::timeAsDouble()) + seconds;
  w.token = token;
  // The awaiter lives in the suspended coroutine's frame, so this pointer holds for as long as
  // that frame exists.
  w.result = &result;
  TaskScheduler::Get().Park(std::move(w));
}

void NextFrameAwaiter::await_suspend(Task::Handle h) {
  TaskScheduler::Wait w;
  w.task = h;
  w.kind = TaskScheduler::Kind::Frame;
  TaskScheduler::Get().Park(std::move(w));
}

bool UntilAwaiter::await_ready() {
  if (token.IsCancellationRequested()) {
    result = false;
    return true;
  }
  // An empty predicate counts as already true, since calling an empty std::function throws.
  return !predicate || predicate();
}

void UntilAwaiter::await_suspend(Task::Handle h) {
  TaskScheduler::Wait w;
  w.task = h;
  w.kind = TaskScheduler::Kind::Until;
  w.predicate = predicate;
  w.token = token;
  w.result = &result;
  TaskScheduler::Get().Park(std::move(w));
}

DelayAwaiter Delay(double seconds, CancellationToken token, bool realTime) {
  return DelayAwaiter{seconds, std::move(token), realTime};
}

NextFrameAwaiter NextFrame() { return {}; }

UntilAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token) {
  return UntilAwaiter{std::move(predicate), std::move(token)};
}

}  // namespace Tasks
}  // namespace engine
