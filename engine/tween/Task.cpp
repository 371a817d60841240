/*
 * Ends a task: logs what it threw, frees its coroutine frame and passes control to the task
 * awaiting it, if any.
 */
#include "engine/tween/Task.h"

#include <exception>

#include "engine/base/Log.h"

namespace engine {

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
  // This copy keeps the state alive when h.destroy() below destroys the promise.
  std::shared_ptr<State> state = h.promise().state;
  state->done = true;
  std::coroutine_handle<> next = state->continuation;
  state->continuation = {};
  h.destroy();
  return next ? next : std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(e, "task");
  } catch (...) {
    Log::Error("task failed with an unknown error");
  }
}

Task::Handle Task::Awaiter(Handle h) {
  // A null address yields a null handle, which ends a walk up the chain.
  return Handle::from_address(h.promise().state->continuation.address());
}

}  // namespace engine
