/*
 * Moves control between nested coroutine frames and records what a suspended one waits for. A
 * nested routine takes over the RoutineState of its caller and becomes the leaf, the frame that is
 * resumed; when it ends, the final awaiter hands control back to the caller. The waits store their
 * condition in that same state and report it to the Runtime.
 */
#include "engine/object/Routine.h"

#include "engine/base/Log.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  RoutineState* s = p.state;
  if (p.parent && s && !s->stopped) {
    // The nested routine ended: its caller goes on at once.
    s->leaf = p.parent;
    return p.parent;
  }
  if (s && !p.parent) Runtime::Get().RoutineFinished(s);
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(e, "routine");
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
  if (!state) return;
  // The throwing frame still reaches its final suspend. There this flag keeps the caller from
  // being resumed, so an exception in a nested routine ends the whole chain.
  state->stopped = true;
  Runtime::Get().RoutineStopped();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& child = h_.promise();
  child.state = parent.promise().state;
  child.parent = parent;
  if (child.state) {
    child.state->leaf = h_;
    child.state->wait = WaitKind::None;
  }
  return h_;
}

namespace wait {
void Suspend(Routine::Handle h, WaitKind kind, double until, std::function<bool()> pred) {
  RoutineState* s = h.promise().state;
  if (!s) return;
  s->leaf = h;
  s->wait = kind;
  s->until = until;
  s->predicate = std::move(pred);
  s->suspendedFrame = Time::frameCount();
  Runtime::Get().RoutineSuspended(*s);
}

void Seconds::await_suspend(Routine::Handle h) const {
  Suspend(h, WaitKind::Seconds, Time::timeAsDouble() + seconds);
}

void SecondsRealtime::await_suspend(Routine::Handle h) const {
  Suspend(h, WaitKind::SecondsRealtime, Time::realtimeAsDouble() + seconds);
}
}  // namespace wait

}  // namespace engine
