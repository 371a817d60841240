#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/base/AwaitedPredicate.h"

namespace engine {

class Behaviour;
struct RoutineState;

// Handle of a running routine, for StopCoroutine.
struct Coroutine {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// The return type of a routine: `Routine Blink() { co_await wait::Seconds(1); }`.
// A routine may co_await another routine; the outer one resumes when the inner ends.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> parent;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  // Awaiting a nested routine runs it at once, inside the same routine state.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle handle() const { return h_; }
  bool valid() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, FixedUpdate, EndOfFrame, Until };

struct RoutineState {
  uint64_t id = 0;
  Behaviour* owner = nullptr;  // null for routines of no behaviour
  Routine root;
  std::coroutine_handle<> leaf;  // the innermost routine, the one to resume
  WaitKind wait = WaitKind::None;
  double until = 0.0;
  int64_t suspendedFrame = 0;
  std::function<bool()> predicate;
  bool done = false;
  bool stopped = false;
  bool running = false;
};

namespace wait {
struct Base {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
void Suspend(Routine::Handle h, WaitKind kind, double until, std::function<bool()> pred = {});

// Resume in the next frame's update phase.
struct NextFrame : Base {
  void await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::NextFrame, 0.0); }
};
// Resume after this many seconds of game time (holds while the time scale is 0).
struct Seconds : Base {
  double seconds;
  explicit Seconds(double s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const;
};
// Resume after this many seconds of real time.
struct SecondsRealtime : Base {
  double seconds;
  explicit SecondsRealtime(double s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const;
};
// Resume after the next physics step.
struct FixedUpdate : Base {
  void await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::FixedUpdate, 0.0); }
};
// Resume after the frame has been drawn.
struct EndOfFrame : Base {
  void await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::EndOfFrame, 0.0); }
};
// Resume once the predicate holds, checked each frame after the updates. A lambda that
// owns what it captures is named before the co_await (see AwaitedPredicate.h).
struct Until {
  std::function<bool()> predicate;
  template <typename F>
    requires std::is_invocable_r_v<bool, F&>
  explicit Until(F&& p) : predicate(std::forward<F>(p)) {
    static_assert(kAwaitedPredicateSafe<F&&>, "name a lambda that owns its captures before awaiting it");
  }
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::Until, 0.0, predicate); }
  void await_resume() const noexcept {}
};
// Resume once the predicate no longer holds.
struct While : Until {
  template <typename F>
    requires std::is_invocable_r_v<bool, F&>
  explicit While(F&& p) : Until(Negated(std::forward<F>(p))) {
    static_assert(kAwaitedPredicateSafe<F&&>, "name a lambda that owns its captures before awaiting it");
  }

 private:
  static std::function<bool()> Negated(std::function<bool()> p) {
    return [p = std::move(p)] { return !p(); };
  }
};
}  // namespace wait

}  // namespace engine
