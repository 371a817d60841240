/*
 * Forwards settings and kills to the shared tween, so copies of a handle steer the same one.
 * Setters only store values, which the tween reads as it runs.
 */
#include "engine/tween/TweenHandle.h"

namespace engine {

TweenHandle TweenHandle::SetEase(EaseType ease) const {
  if (tween_) tween_->ease = ease;
  return *this;
}

TweenHandle TweenHandle::SetLoops(int cycles, LoopType type) const {
  if (tween_) {
    // Any negative count becomes -1 and 0 becomes 1, so -5 repeats forever and 0 plays once.
    tween_->loops = cycles < 0 ? -1 : (cycles == 0 ? 1 : cycles);
    tween_->loopType = type;
  }
  return *this;
}

// Has no effect after the tween's first advance, which reads the delay once.
TweenHandle TweenHandle::SetDelay(float seconds) const {
  if (tween_) tween_->delay = seconds;
  return *this;
}

TweenHandle TweenHandle::SetUpdate(UpdateKind kind) const {
  if (tween_) tween_->update = kind;
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
  if (tween_) tween_->onComplete = std::move(fn);
  return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> fn) const {
  if (tween_) tween_->onUpdate = std::move(fn);
  return *this;
}

void TweenHandle::Kill(bool complete) const {
  if (tween_) tween_->Kill(complete);
}

}  // namespace engine
