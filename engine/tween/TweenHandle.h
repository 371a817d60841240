#pragma once
#include <functional>
#include <memory>

#include "engine/tween/Tween.h"

namespace engine {

// What the tween factories return. Cheap to copy; every call on an empty handle does
// nothing, and the setters return the handle so they chain:
//   Tweens::Scale(t, 1.0f, 0.25f).SetEase(EaseType::OutBack).SetUpdate(UpdateKind::Unscaled);
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<Tween> tween) : tween_(std::move(tween)) {}

  TweenHandle SetEase(EaseType ease) const;
  // `cycles` in all (1 plays once); -1 repeats until killed. A yoyo plays every second
  // cycle backwards.
  TweenHandle SetLoops(int cycles, LoopType type = LoopType::Restart) const;
  TweenHandle SetDelay(float seconds) const;
  TweenHandle SetUpdate(UpdateKind kind) const;
  TweenHandle OnComplete(std::function<void()> fn) const;
  TweenHandle OnUpdate(std::function<void()> fn) const;

  void Kill(bool complete = false) const;
  // Until it completes or is killed (including while it waits out its delay).
  bool IsActive() const { return tween_ && tween_->active(); }
  // Active and past its delay.
  bool IsPlaying() const { return tween_ && tween_->playing(); }

  explicit operator bool() const { return tween_ != nullptr; }
  Tween* get() const { return tween_.get(); }

 private:
  std::shared_ptr<Tween> tween_;
};

}  // namespace engine
