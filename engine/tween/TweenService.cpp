/*
 * Keeps the list of tweens and steps the active ones after each update. Tween callbacks can call
 * back into the service, so passes that run them raise iterating_, and finished tweens are erased
 * only when the outermost pass ends.
 */
#include "engine/tween/TweenService.h"

#include "engine/object/Runtime.h"
#include "engine/object/Time.h"

namespace engine {

TweenService& TweenService::Get() {
  static TweenService* service = new TweenService;  // lives until exit like the runtime
  return *service;
}

TweenService::TweenService() {
  Runtime::Get().onAfterUpdate += [this] { Update(); };
  Runtime::Get().onReset += [this] { Clear(); };
}

void TweenService::Add(std::shared_ptr<Tween> tween) {
  // The mark makes Update pass over a tween added during this frame. One added outside a frame
  // goes unmarked and moves in the next Update.
  if (Runtime::Get().inFrame()) tween->skipFrame = Time::frameCount();
  tweens_.push_back(std::move(tween));
}

void TweenService::Update() {
  // Callbacks may add tweens (appended, first advanced next frame) or kill any of them.
  ++iterating_;
  // The count is fixed up front, so tweens appended by callbacks are not visited in this pass.
  size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // Copies the pointer, because a callback that adds a tween may reallocate the vector and leave
    // a reference dangling.
    std::shared_ptr<Tween> t = tweens_[i];
    if (!t->active() || t->skipFrame == Time::frameCount()) continue;
    t->Advance(t->update == UpdateKind::Unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
  --iterating_;
  Compact();
}

void TweenService::Compact() {
  // A counter rather than a flag, because passes nest: a completion inside Update that calls Kill
  // raises it to 2, and the inner Compact must not shift the outer loop's indices.
  if (iterating_ == 0) std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->active(); });
}

int TweenService::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  int killed = 0;
  // By index, and with removal held back: completing one may start or kill others.
  ++iterating_;
  // The size is read again on each step, so a tween that a completion starts on the same target is
  // stopped and counted too.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    std::shared_ptr<Tween> t = tweens_[i];
    if (t->active() && t->IsOn(target)) {
      t->Kill(complete);
      ++killed;
    }
  }
  --iterating_;
  Compact();
  return killed;
}

bool TweenService::IsTweening(const Object* target) const {
  for (auto& t : tweens_)
    if (t->active() && t->IsOn(target)) return true;
  return false;
}

void TweenService::KillAll(bool complete) {
  ++iterating_;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    std::shared_ptr<Tween> t = tweens_[i];
    t->Kill(complete);
  }
  --iterating_;
  Compact();
}

size_t TweenService::activeCount() const {
  size_t n = 0;
  for (auto& t : tweens_) n += t->active();
  return n;
}

void TweenService::Clear() {
  for (auto& t : tweens_) t->Drop();
  // During a pass the dropped tweens stay listed as inactive, and the Compact at its end removes
  // them.
  if (iterating_ == 0) tweens_.clear();
}

}  // namespace engine
