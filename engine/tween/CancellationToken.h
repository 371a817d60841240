#pragma once
#include <memory>

namespace engine {

namespace detail {
struct CancellationState {
  bool cancelled = false;
};
}  // namespace detail

// Read side of a cancellation: a task checks it and ends quietly once it is requested.
// A default token can never be cancelled.
class CancellationToken {
 public:
  CancellationToken() = default;
  bool IsCancellationRequested() const { return state_ && state_->cancelled; }
  bool CanBeCanceled() const { return state_ != nullptr; }

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<const detail::CancellationState> s) : state_(std::move(s)) {}
  std::shared_ptr<const detail::CancellationState> state_;
};

}  // namespace engine
