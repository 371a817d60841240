#pragma once
#include <memory>

#include "engine/tween/CancellationToken.h"

namespace engine {

// Write side of a cancellation. Tokens taken from it stay valid after the source is
// gone, keeping whatever state it had.
class CancellationTokenSource {
 public:
  CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}
  void Cancel() { state_->cancelled = true; }
  bool IsCancellationRequested() const { return state_->cancelled; }
  CancellationToken Token() const { return CancellationToken(state_); }

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace engine
