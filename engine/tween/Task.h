#pragma once
#include <coroutine>
#include <memory>

namespace engine {

// The return type of an asynchronous task: `Task Tick(CancellationToken token) { ... }`.
// A task runs at once until its first wait and is resumed on the main thread in the
// frame's update phase. Nobody needs to keep the returned Task: its frame frees itself
// when it ends, and the engine destroys frames still waiting when it resets. A task may
// co_await another task and goes on once that one has ended. A failure inside a task is
// logged and ends it.
class Task {
 public:
  struct State {
    bool done = false;
    std::coroutine_handle<> continuation;
  };

  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    std::shared_ptr<State> state = std::make_shared<State>();
    Task get_return_object() { return Task(state); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Task() = default;
  bool IsCompleted() const { return !state_ || state_->done; }

  bool await_ready() const noexcept { return IsCompleted(); }
  void await_suspend(Handle parent) const noexcept { state_->continuation = parent; }
  void await_resume() const noexcept {}

  // The task that awaits the one at h, if any (to unwind chains on reset).
  static Handle Awaiter(Handle h);

 private:
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

}  // namespace engine
