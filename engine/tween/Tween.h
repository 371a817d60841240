#pragma once
#include <cstdint>
#include <functional>

#include "engine/object/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };
// Normal tweens run on game time (frozen while the time scale is 0); Unscaled ones on
// real frame time, so they play while the game is paused.
enum class UpdateKind { Normal, Unscaled };

// One tween or delayed call. The tween service advances it once per frame; users hold it
// through a TweenHandle. The value is read from its getter when the tween starts (after
// its delay), so a tween set up now moves from wherever the value is then.
class Tween {
 public:
  // Called once when the tween starts; returns the function that applies an eased
  // progress (0 = start value, 1 = end value; back curves go past both).
  using Begin = std::function<std::function<void(float)>()>;

  Tween(float duration, Object* target, Begin begin);

  EaseType ease = EaseType::OutQuad;
  int loops = 1;  // cycles in all; -1 repeats until killed
  LoopType loopType = LoopType::Restart;
  float delay = 0.0f;
  UpdateKind update = UpdateKind::Normal;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  bool active() const { return active_; }
  bool playing() const { return active_ && delayLeft_ <= 0.0 && started_; }
  float duration() const { return duration_; }
  bool IsOn(const Object* target) const;

  // Advances by dt seconds of this tween's clock; false once it is over (completed,
  // killed or dropped because its target was destroyed).
  bool Advance(double dt);
  // Stops the tween; with `complete` it first jumps to its end value and calls
  // OnComplete (a tween whose target is gone is dropped silently either way).
  void Kill(bool complete);
  // Ends without any callback (engine reset).
  void Drop() { active_ = false; }

  int64_t skipFrame = -1;  // created during this frame: first advanced in the next

 private:
  bool TargetGone() const { return hasTarget_ && !target_; }
  void Start();
  void ApplyAt(double time);
  void Apply(float t);
  void Finish();

  float duration_;
  Ref<Object> target_;
  bool hasTarget_;
  Begin begin_;
  std::function<void(float)> apply_;
  double delayLeft_ = -1.0;  // < 0 until the delay is first read
  double elapsed_ = 0.0;
  bool started_ = false;
  bool active_ = true;
};

}  // namespace engine
