/*
 * Carries one tween from its delay through its cycles to completion. Advance is the per-frame
 * path: it waits out the delay, starts the tween once, then turns elapsed time into eased progress
 * or finishes. Kill with complete joins that path at Finish. Standard exceptions from user
 * functions are logged, and the tween carries on.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <exception>

#include "engine/base/Log.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include <algorithm>

namespace engine {

namespace {
void SafeCall(const std::function<void()>& fn, const char* what) {
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception(e, what);
  }
}
}  // namespace

// A destroyed target leaves target_ empty, just like no target at all; hasTarget_ tells the two
// apart.
Tween::Tween(float duration, Object* target, Begin begin)
    : duration_(std::isfinite(duration) && duration > 0.0f ? duration : 0.0f),
      target_(target),
      hasTarget_(target != nullptr),
      begin_(std::move(begin)) {}

bool Tween::IsOn(const Object* target) const {
  Object* mine = target_.get();
  if (!mine || !target) return false;
  if (mine == target) return true;
  // Tweens on a transform or other component count as tweens of its game object too.
  auto* c = dynamic_cast<Component*>(mine);
  return c && static_cast<const Object*>(c->gameObject()) == target;
}

bool Tween::Advance(double dt) {
  if (!active_) return false;
  if (TargetGone()) {
    active_ = false;
    return false;
  }
  // Read on the first advance rather than at construction, so a delay set through the handle
  // afterwards still counts.
  if (delayLeft_ < 0.0) delayLeft_ = std::isfinite(delay) && delay > 0.0f ? delay : 0.0;
  if (delayLeft_ > 0.0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0.0) return true;
    // Time beyond the delay goes to the tween: with 0.1 s left and a dt of 0.25, it moves on by
    // 0.15.
    dt = -delayLeft_;
    delayLeft_ = 0.0;
  }
  if (!started_) Start();
  elapsed_ += dt;
  // With a duration of 0.5 and 3 loops this ends at 1.5 s. A zero duration finishes on its first
  // step unless it loops forever.
  if (loops >= 0 && elapsed_ >= static_cast<double>(duration_) * std::max(loops, 1)) {
    Finish();
    return false;
  }
  ApplyAt(elapsed_);
  SafeCall(onUpdate, "tween update");
  return active_;
}

void Tween::Kill(bool complete) {
  if (!active_) return;
  if (!complete || TargetGone()) {
    active_ = false;
    return;
  }
  // A tween killed during its delay has no apply function yet, and without one Finish could not
  // set the end value.
  if (!started_) Start();
  Finish();
}

void Tween::Start() {
  started_ = true;
  if (!begin_) return;
  try {
    apply_ = begin_();
  } catch (const std::exception& e) {
    Log::Exception(e, "tween start");
  }
}

void Tween::ApplyAt(double time) {
  if (duration_ <= 0.0f) return Apply(1.0f);
  double cycles = time / duration_;
  double cycle = std::floor(cycles);
  float u = static_cast<float>(cycles - cycle);
  // With a duration of 2 and a time of 2.5, cycle is 1 and u is 0.25, so a yoyo applies 0.75.
  bool backwards = loopType == LoopType::Yoyo && static_cast<int64_t>(cycle) % 2 == 1;
  Apply(backwards ? 1.0f - u : u);
}

void Tween::Apply(float t) {
  if (!apply_) return;
  try {
    apply_(Ease(ease, t));
  } catch (const std::exception& e) {
    Log::Exception(e, "tween apply");
  }
}

void Tween::Finish() {
  // A yoyo with an even count of cycles ends where it began.
  bool endsAtStart = loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
  Apply(endsAtStart ? 0.0f : 1.0f);
  SafeCall(onUpdate, "tween update");
  // Cleared before onComplete, so a Kill from inside that callback returns at once instead of
  // finishing twice.
  active_ = false;
  SafeCall(onComplete, "tween completion");
}

}  // namespace engine
