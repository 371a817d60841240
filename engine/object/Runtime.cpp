/*
 * Drives the object world one frame at a time. StepFrame sets the clock, runs the fixed steps that
 * are due, then starts, updates, routines, invokes, late updates, drawing, destroys and clean-up,
 * in that order. Callbacks may enable, stop or destroy things in the middle of a walk, so lists
 * mark entries and compact them later, and ids tell whether an object still lives. Routines are
 * found through a flag per phase or, for timed waits, through two heaps, so a quiet frame need not
 * look at them all.
 */
#include "engine/object/Runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/MainThread.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"

namespace engine {

namespace {
// A std::exception from one callback is logged with its names and goes no further, so the walk
// carries on with the next behaviour.
template <typename Fn>
void Call(Behaviour* b, const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception(e, std::string(what) + " of " + (b->type() ? b->type()->name : std::string("behaviour")) +
                          " on \"" + (b->gameObject() ? b->gameObject()->name : std::string()) + "\"");
  }
}
}  // namespace

bool IsTemplateObject(const GameObject* go) { return go->scene().handle == kTemplateSceneHandle; }

// ---- BehaviourList ----

void BehaviourList::Add(Behaviour* b) {
  Item item{b->type() ? b->type()->executionOrder : 0, b->seq_, b};
  // During a walk the item waits in pendingAdd_, since an insert would shift the items being
  // walked; Flush adds it later.
  if (iterating_ > 0) {
    pendingAdd_.push_back(item);
    return;
  }
  auto less = [](const Item& x, const Item& y) { return x.order != y.order ? x.order < y.order : x.seq < y.seq; };
  if (items_.empty() || less(items_.back(), item)) items_.push_back(item);
  else items_.insert(std::lower_bound(items_.begin(), items_.end(), item, less), item);
}

void BehaviourList::Remove(Behaviour* b) {
  for (auto it = pendingAdd_.begin(); it != pendingAdd_.end(); ++it)
    if (it->b == b) {
      pendingAdd_.erase(it);
      return;
    }
  // The search needs the key that Add used, so a behaviour's execution order and seq_ must not
  // change while it is listed. Holes keep their key, so the list stays sorted around them.
  Item key{b->type() ? b->type()->executionOrder : 0, b->seq_, b};
  auto less = [](const Item& x, const Item& y) { return x.order != y.order ? x.order < y.order : x.seq < y.seq; };
  auto it = std::lower_bound(items_.begin(), items_.end(), key, less);
  if (it == items_.end() || it->b != b) return;
  it->b = nullptr;
  dirty_ = true;
  if (iterating_ == 0) Flush();
}

void BehaviourList::Flush() {
  if (dirty_) {
    std::erase_if(items_, [](const Item& i) { return i.b == nullptr; });
    dirty_ = false;
  }
  if (!pendingAdd_.empty()) {
    auto adds = std::move(pendingAdd_);
    pendingAdd_.clear();
    for (auto& a : adds) Add(a.b);
  }
}

// ---- Runtime ----

Runtime& Runtime::Get() {
  static Runtime* r = new Runtime;  // lives until exit; objects may be destroyed late
  return *r;
}

void Runtime::RegisterGameObject(GameObject* go) {
  go->registryIndex_ = objects_.size();
  objects_.push_back(go);
  ++liveObjects_;
}

void Runtime::UnregisterGameObject(GameObject* go) {
  // Only a slot that still holds this object is cleared, so a second call does not lower the count
  // again.
  if (go->registryIndex_ < objects_.size() && objects_[go->registryIndex_] == go) {
    objects_[go->registryIndex_] = nullptr;
    --liveObjects_;
  }
  // Compact once holes outnumber the living, keeping creation order.
  if (objects_.size() > 64 && liveObjects_ * 2 < objects_.size()) {
    // With 100 slots this starts at 49 living objects (98 < 100). Packing in place works because w
    // never passes the slot being read, so no unread entry is overwritten.
    size_t w = 0;
    for (GameObject* o : objects_)
      if (o) {
        o->registryIndex_ = w;
        objects_[w++] = o;
      }
    objects_.resize(w);
  }
}

void Runtime::BehaviourEnabled(Behaviour* b) {
  uint32_t mask = b->callbackMask_;
  if (mask & kCbFixedUpdate) fixedUpdate_.Add(b);
  if (mask & kCbUpdate) update_.Add(b);
  if (mask & kCbLateUpdate) lateUpdate_.Add(b);
  // The id lets RunPendingStarts see whether the behaviour still exists before it touches the
  // pointer. Until then the walks skip the behaviour by its started_ flag, although it is listed.
  if (!b->started_) pendingStart_.push_back({b, b->GetInstanceID()});
}

void Runtime::BehaviourDisabled(Behaviour* b) {
  uint32_t mask = b->callbackMask_;
  if (mask & kCbFixedUpdate) fixedUpdate_.Remove(b);
  if (mask & kCbUpdate) update_.Remove(b);
  if (mask & kCbLateUpdate) lateUpdate_.Remove(b);
  if (!b->started_) std::erase_if(pendingStart_, [b](const auto& p) { return p.first == b; });
  StopRoutinesOf(b);
}

void Runtime::RunPendingStarts() {
  while (!pendingStart_.empty()) {
    // Moved out because a Start may enable more behaviours and grow the list. The outer loop takes
    // those too, until none is pending.
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (const auto& entry : batch) {
      Behaviour* b = entry.first;
      // An earlier Start may have destroyed or disabled this one.
      if (!Object::IsLiveId(entry.second) || b->started_ || !b->isActiveAndEnabled()) continue;
      // Set before the call: a Start that throws is not tried again, and one that disables and
      // enables its own behaviour does not queue it a second time.
      b->started_ = true;
      if (b->callbackMask_ & kCbStart) Call(b, "Start", [&] { b->Start(); });
    }
  }
}

void Runtime::StepFrame(double realDelta) {
  inFrame_ = true;
  float udt = Time::captureFramerate_ > 0 ? 1.0f / static_cast<float>(Time::captureFramerate_)
                                          : static_cast<float>(std::min<double>(realDelta, Time::maximumDeltaTime_));
  // Written as a negation so that NaN, for which >= is false, becomes 0 just as a negative value
  // does.
  if (!(udt >= 0.0f)) udt = 0.0f;
  Time::unscaledDeltaTime_ = udt;
  Time::deltaTime_ = udt * Time::timeScale_;
  Time::frameCount_++;
  Time::time_ += Time::deltaTime_;
  Time::unscaledTime_ += udt;
  Time::realtime_ += realDelta > 0 ? realDelta : 0.0;

  onBeginFrame();

  accumulator_ += Time::deltaTime_;
  int maxSteps = std::max(1, static_cast<int>(std::ceil(Time::maximumDeltaTime_ / Time::fixedDeltaTime_)));
  // With a fixed step of 0.02 and 0.05 accumulated, two steps run and 0.01 is carried over. The
  // 1e-7 lets a step through when rounding left the sum a hair short, and maxSteps bounds the work
  // of one slow frame.
  for (int steps = 0; accumulator_ + 1e-7 >= Time::fixedDeltaTime_ && steps < maxSteps; ++steps) {
    FixedStep();
    accumulator_ -= Time::fixedDeltaTime_;
  }
  // This holds when the cap cut the loop short. The whole steps still owed are dropped and the
  // part step is kept: with a step of 0.25, a rest of 0.625 becomes 0.125.
  if (accumulator_ > Time::fixedDeltaTime_) accumulator_ = std::fmod(accumulator_, Time::fixedDeltaTime_);

  RunPendingStarts();
  update_.ForEach([](Behaviour* b) {
    if (b->started_) Call(b, "Update", [&] { b->Update(); });
  });
  MainThread::Drain();
  ResumeRoutines(WaitKind::NextFrame);
  RunInvokes();
  onAfterUpdate();

  lateUpdate_.ForEach([](Behaviour* b) {
    // A behaviour enabled during this frame's updates can already be in this list; without its
    // Start it has to wait for the next frame.
    if (b->started_) Call(b, "LateUpdate", [&] { b->LateUpdate(); });
  });
  onRender();
  ResumeRoutines(WaitKind::EndOfFrame);
  onEndOfFrame();
  // An object whose destroy was asked for in Update thus lasts through LateUpdate and drawing. The
  // routine list shrinks last, when this frame's passes over it have ended.
  RunDestroys();
  SceneManager::ProcessPendingLoad();
  CleanRoutines();
  inFrame_ = false;
}

void Runtime::FixedStep() {
  RunPendingStarts();
  Time::inFixedStep_ = true;
  Time::fixedTime_ += Time::fixedDeltaTime_;
  fixedUpdate_.ForEach([](Behaviour* b) {
    if (b->started_) Call(b, "FixedUpdate", [&] { b->FixedUpdate(); });
  });
  onPhysicsStep();
  ResumeRoutines(WaitKind::FixedUpdate);
  onAfterFixedStep();
  Time::inFixedStep_ = false;
}

// ---- routines ----

namespace {
// A stopped routine's wait goes before its frame: nothing the predicate holds is released
// after what the frame owns.
void ReleaseFrame(RoutineState& s) {
  s.predicate = nullptr;
  s.root = Routine();
}
}  // namespace

Coroutine Runtime::StartRoutine(Behaviour* owner, Routine routine) {
  if (!routine.valid()) return {};
  auto state = std::make_unique<RoutineState>();
  state->id = ++nextRoutineId_;
  state->owner = owner;
  state->root = std::move(routine);
  state->root.handle().promise().state = state.get();
  state->leaf = state->root.handle();
  RoutineState* s = state.get();
  routines_.push_back(std::move(state));
  if (owner) owner->liveRoutines_++;
  s->running = true;
  // The body runs up to its first wait inside this call. It may start other routines and make
  // routines_ reallocate; s stays valid because the list holds pointers to the states.
  s->leaf.resume();
  s->running = false;
  if (s->stopped && !s->done) ReleaseFrame(*s);
  return Coroutine{s->id};
}

bool Runtime::Due(const RoutineState& s, WaitKind phase) const {
  // These two phases ignore suspendedFrame: a routine that waits again inside a fixed step is due
  // at the next step, even in the same frame.
  switch (phase) {
    case WaitKind::FixedUpdate: return s.wait == WaitKind::FixedUpdate;
    case WaitKind::EndOfFrame: return s.wait == WaitKind::EndOfFrame;
    default: break;
  }
  // A wait begun in frame 7 is first due here in frame 8, even for Seconds(0) or a predicate that
  // has come true meanwhile.
  if (s.suspendedFrame >= Time::frameCount_) return false;
  switch (s.wait) {
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return Time::time_ >= s.until;
    case WaitKind::SecondsRealtime: return Time::realtime_ >= s.until;
    case WaitKind::Until: return s.predicate && s.predicate();
    default: return false;
  }
}

void Runtime::RoutineSuspended(const RoutineState& s) {
  // The flag or heap entry set here is what makes ResumeRoutines look for this routine. A flag
  // left set with nobody waiting costs one look through the list; a waiter without its flag could
  // sleep on.
  switch (s.wait) {
    case WaitKind::FixedUpdate: fixedStepWaiters_ = true; break;
    case WaitKind::EndOfFrame: endOfFrameWaiters_ = true; break;
    case WaitKind::NextFrame:
    case WaitKind::Until: frameOrConditionWaiters_ = true; break;
    case WaitKind::Seconds:
    case WaitKind::SecondsRealtime: PushTimedWait(s); break;
    default: break;
  }
}

void Runtime::Resume(RoutineState& s) {
  // Cleared before the resume, because the routine may suspend again at once and store its new
  // wait in these same fields.
  s.wait = WaitKind::None;
  s.predicate = nullptr;
  s.running = true;
  s.leaf.resume();
  s.running = false;
  if (s.stopped && !s.done) ReleaseFrame(s);
}

void Runtime::ResumeRoutines(WaitKind phase) {
  bool* waiters = phase == WaitKind::FixedUpdate ? &fixedStepWaiters_
                  : phase == WaitKind::EndOfFrame ? &endOfFrameWaiters_
                                                  : &frameOrConditionWaiters_;
  if (!*waiters) {
    // A frame with no routine waiting for it or for a condition: the timed waits alone.
    if (phase == WaitKind::NextFrame) ResumeDueTimedWaits();
    return;
  }
  // Set again by every routine that suspends for this phase from here on, and by each one
  // the look below leaves waiting.
  *waiters = false;
  // Routines started during this pass land past n. They have already run to their first wait and
  // are not resumed here.
  size_t n = routines_.size();
  constexpr size_t kAhead = 8;  // each state is an allocation of its own: fetched ahead
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) Prefetch(routines_[i + kAhead].get(), 128);
    RoutineState* s = routines_[i].get();
    if (s->done || s->stopped) continue;
    // In the NextFrame phase Due accepts timed waits as well, so they resume in start order with
    // the others. Their heap entries stay behind, and TakeDueWaits drops them once they no longer
    // match.
    if (s->running || !Due(*s, phase)) {
      // Left waiting, to be resumed the next time its phase comes.
      if (s->wait == phase || (phase == WaitKind::NextFrame && s->wait == WaitKind::Until)) *waiters = true;
      continue;
    }
    Resume(*s);
  }
}

// The same routines, in the same order, as a look through all of them would resume when
// none waits for the next frame or a condition: those whose timed wait has come, in the
// order they were started.
void Runtime::ResumeDueTimedWaits() {
  if (gameWaits_.empty() && realWaits_.empty()) return;
  dueTimed_.clear();
  TakeDueWaits(gameWaits_, Time::time_, WaitKind::Seconds);
  TakeDueWaits(realWaits_, Time::realtime_, WaitKind::SecondsRealtime);
  if (dueTimed_.empty()) return;
  // A nested frame (a routine that steps one) works on a list of its own.
  std::vector<RoutineState*> due = std::move(dueTimed_);
  dueTimed_.clear();
  auto byStart = [](const RoutineState* a, const RoutineState* b) { return a->id < b->id; };
  // The heaps give entries by time, but resumes go by id. Sorting also puts duplicates side by
  // side: a routine that repeats Seconds(0) while game time stands still can have several equal
  // entries.
  std::sort(due.begin(), due.end(), byStart);
  due.erase(std::unique(due.begin(), due.end()), due.end());
  for (RoutineState* s : due) {
    if (s->done || s->stopped) continue;
    if (s->running || !Due(*s, WaitKind::NextFrame)) {
      // TakeDueWaits has already popped the entry, so without a new one the later timed passes
      // would miss this routine.
      PushTimedWait(*s);  // suspended in this frame, or resumed elsewhere: still waiting
      continue;
    }
    Resume(*s);
  }
  if (dueTimed_.empty()) dueTimed_ = std::move(due);
}

// Standard heaps keep the largest element in front; comparing with > puts the earliest time there.
bool Runtime::Later(const TimedWait& a, const TimedWait& b) { return a.until > b.until; }

void Runtime::TakeDueWaits(std::vector<TimedWait>& waits, double now, WaitKind kind) {
  while (!waits.empty() && waits.front().until <= now) {
    std::pop_heap(waits.begin(), waits.end(), Later);
    TimedWait w = waits.back();
    waits.pop_back();
    RoutineState* s = FindRoutine(w.id);
    // Stopping a routine, or resuming it elsewhere, leaves its entry in the heap. An entry counts
    // only if the routine still waits for the same kind and time; until was copied from the state,
    // so exact equality works.
    if (s && !s->done && !s->stopped && s->wait == kind && s->until == w.until) dueTimed_.push_back(s);
  }
}

// With 10 routines, a rebuild comes once the heaps hold more than 84 entries (2 * 10 + 64), and
// leaves one entry for each timed wait.
void Runtime::PushTimedWait(const RoutineState& s) {
  auto& waits = s.wait == WaitKind::Seconds ? gameWaits_ : realWaits_;
  waits.push_back({s.until, s.id});
  std::push_heap(waits.begin(), waits.end(), Later);
  // Entries of routines stopped long before their time would pile up.
  if (gameWaits_.size() + realWaits_.size() > 2 * routines_.size() + 64) RebuildTimedWaits();
}

void Runtime::RebuildTimedWaits() {
  gameWaits_.clear();
  realWaits_.clear();
  for (const auto& s : routines_) {
    if (s->done || s->stopped) continue;
    if (s->wait == WaitKind::Seconds) gameWaits_.push_back({s->until, s->id});
    if (s->wait == WaitKind::SecondsRealtime) realWaits_.push_back({s->until, s->id});
  }
  std::make_heap(gameWaits_.begin(), gameWaits_.end(), Later);
  std::make_heap(realWaits_.begin(), realWaits_.end(), Later);
}

// Routines stay in the order they were started, which is the order of their ids. Ids are
// handed out one by one and most routines of a crowd run for good, so an id stands about as
// far into the list as into the span of ids: the search starts at that guess and widens
// its steps from there, since each look reads a state of its own from memory.
RoutineState* Runtime::FindRoutine(uint64_t id) const {
  size_t n = routines_.size();
  if (n == 0) return nullptr;
  auto idAt = [this](size_t i) { return routines_[i]->id; };
  uint64_t first = idAt(0), last = idAt(n - 1);
  if (id < first || id > last) return nullptr;
  // Take ids 10, 11, 14, 19, 30 and look for 14: the share is 4 / 20 = 0.2, so the guess is index
  // 0. The widening steps pass 11 and meet 14 at index 2, which leaves [2, 3) to search. A single
  // routine gives a share of 0 without dividing by 0.
  double share = last > first ? static_cast<double>(id - first) / static_cast<double>(last - first) : 0.0;
  size_t guess = std::min(n - 1, static_cast<size_t>(share * static_cast<double>(n - 1)));
  uint64_t at = idAt(guess);
  if (at == id) return routines_[guess].get();
  // [lo, hi) holds the id if any entry does.
  size_t lo = 0, hi = n;
  if (at < id) {
    lo = guess + 1;
    for (size_t step = 1; guess + step < n; step *= 2) {
      if (idAt(guess + step) >= id) {
        hi = guess + step + 1;
        break;
      }
      lo = guess + step + 1;
    }
  } else {
    hi = guess;
    for (size_t step = 1; step <= guess; step *= 2) {
      if (idAt(guess - step) <= id) {
        lo = guess - step;
        break;
      }
      hi = guess - step;
    }
  }
  auto it = std::lower_bound(routines_.begin() + static_cast<std::ptrdiff_t>(lo),
                             routines_.begin() + static_cast<std::ptrdiff_t>(hi), id,
                             [](const std::unique_ptr<RoutineState>& s, uint64_t v) { return s->id < v; });
  return it != routines_.begin() + static_cast<std::ptrdiff_t>(hi) && (*it)->id == id ? it->get() : nullptr;
}

void Runtime::RoutineFinished(RoutineState* s) {
  s->done = true;
  routinesEnded_ = true;
  // A routine that StopRoutine marked while it was running has already been taken off the owner's
  // count.
  if (s->owner && !s->stopped) s->owner->liveRoutines_--;
}

void Runtime::StopRoutine(uint64_t id) {
  for (auto& s : routines_)
    if (s->id == id && !s->stopped && !s->done) {
      s->stopped = true;
      routinesEnded_ = true;
      if (s->owner) s->owner->liveRoutines_--;
      // A frame must not be destroyed while its own code runs. A routine that stops itself is only
      // marked here, and Resume or StartRoutine releases the frame once control is back.
      if (!s->running) ReleaseFrame(*s);
      return;
    }
}

void Runtime::StopRoutinesOf(Behaviour* owner) {
  if (!owner || owner->liveRoutines_ <= 0) return;
  for (auto& s : routines_)
    if (s->owner == owner && !s->stopped && !s->done) {
      s->stopped = true;
      routinesEnded_ = true;
      if (!s->running) ReleaseFrame(*s);
    }
  owner->liveRoutines_ = 0;
}

// A routine that ended while it ran (it stopped itself) is removed at a later clean-up.
void Runtime::CleanRoutines() {
  if (!routinesEnded_) return;
  routinesEnded_ = false;
  size_t kept = 0;
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineState& s = *routines_[i];
    bool ended = s.done || s.stopped;
    if (ended && !s.running) continue;
    routinesEnded_ = routinesEnded_ || ended;
    // Shifting entries down keeps the list in id order, which the search in FindRoutine depends
    // on.
    if (kept != i) routines_[kept] = std::move(routines_[i]);
    ++kept;
  }
  routines_.resize(kept);
}

// ---- invokes ----

void Runtime::AddInvoke(Behaviour* owner, const std::string& op, double delay, double rate) {
  invokes_.push_back({owner->GetInstanceID(), owner, op, Time::time_ + std::max(0.0, delay), rate});
}

void Runtime::CancelInvokes(Behaviour* owner, const std::string* op) {
  InstanceId id = owner->GetInstanceID();
  // Marked, not erased, since a method that RunInvokes is calling may cancel; the erase follows
  // its loop. A null op matches every invoke of the owner.
  for (auto& c : invokes_)
    if (c.owner == id && (!op || c.op == *op)) c.cancelled = true;
}

bool Runtime::IsInvoking(const Behaviour* owner, const std::string* op) const {
  InstanceId id = owner->GetInstanceID();
  for (auto& c : invokes_)
    if (!c.cancelled && c.owner == id && (!op || c.op == *op)) return true;
  return false;
}

void Runtime::RunInvokes() {
  size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled || invokes_[i].due > Time::time_) continue;
    InvokeCall call = invokes_[i];
    // The due time grows by the rate, not from now: due at 1.0 with rate 0.1, a frame at 1.35
    // makes one call and sets 1.1, and later frames catch up one call each. Done before the call,
    // so a cancel made inside it holds.
    if (call.rate > 0) invokes_[i].due += call.rate;
    else invokes_[i].cancelled = true;
    if (!Object::IsLiveId(call.owner)) {
      invokes_[i].cancelled = true;
      continue;
    }
    if (!call.ptr->gameObject() || !call.ptr->gameObject()->activeInHierarchy()) continue;
    Call(call.ptr, call.op.c_str(), [&] { ComponentRegistry::Call(*call.ptr, call.op); });
  }
  std::erase_if(invokes_, [](const InvokeCall& c) { return c.cancelled; });
}

// ---- destroys ----

void Runtime::ScheduleDestroy(Object* obj, float delay) {
  if (delay <= 0.0f) obj->destroyRequested_ = true;
  // Outside the frame loop (set-up code, tests between frames) the destroy still waits
  // for the end of the next frame.
  destroys_.push_back({obj->GetInstanceID(), delay > 0.0f ? Time::time_ + delay : -1.0});
}

void Runtime::RunDestroys() {
  // The size is read again on each turn, so a destroy without delay that DestroyNow schedules is
  // carried out in this same pass.
  for (size_t i = 0; i < destroys_.size(); ++i) {
    if (destroys_[i].due > Time::time_) continue;
    InstanceId id = destroys_[i].id;
    destroys_[i].id = 0;
    if (Object* o = Object::FromId(id)) {
      o->destroyRequested_ = true;
      o->DestroyNow();
    }
  }
  std::erase_if(destroys_, [](const PendingDestroy& d) { return d.id == 0; });
}

void Runtime::DestroySceneObjects(int sceneHandle) {
  // Ids are gathered first because destroying changes the object list, and each is looked up again
  // in case an earlier destroy took that object along.
  std::vector<InstanceId> roots;
  ForEachGameObject([&](GameObject* go) {
    if (!go->parentObject() && go->sceneHandle_ == sceneHandle) roots.push_back(go->GetInstanceID());
  });
  for (InstanceId id : roots)
    if (Object* o = Object::FromId(id)) Object::DestroyImmediate(o);
}

void Runtime::BroadcastApplicationPause(bool paused) {
  ForEachGameObject([&](GameObject* go) {
    for (auto* b : go->GetComponents<Behaviour>())
      if (b->isActiveAndEnabled()) Call(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
  });
}

void Runtime::BroadcastApplicationFocus(bool focused) {
  ForEachGameObject([&](GameObject* go) {
    for (auto* b : go->GetComponents<Behaviour>())
      if (b->isActiveAndEnabled()) Call(b, "OnApplicationFocus", [&] { b->OnApplicationFocus(focused); });
  });
}

void Runtime::BroadcastApplicationQuit() {
  ForEachGameObject([&](GameObject* go) {
    for (auto* b : go->GetComponents<Behaviour>())
      if (b->isActiveAndEnabled()) Call(b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
  });
}

void Runtime::Reset() {
  onReset();
  inFrame_ = false;
  std::vector<InstanceId> roots;
  ForEachGameObject(
      [&](GameObject* go) {
        if (!go->parentObject()) roots.push_back(go->GetInstanceID());
      },
      true);
  // Objects go before the lists below, so that routines, invokes and destroys added during their
  // teardown are cleared as well.
  for (InstanceId id : roots)
    if (Object* o = Object::FromId(id)) Object::DestroyImmediate(o);
  routines_.clear();
  routinesEnded_ = false;
  gameWaits_.clear();
  realWaits_.clear();
  frameOrConditionWaiters_ = false;
  invokes_.clear();
  destroys_.clear();
  pendingStart_.clear();
  accumulator_ = 0.0;
  Time::Reset();
  SceneManager::ResetForTests();
  // Again at the end: work started by an OnDestroy during the teardown goes too.
  onReset();
}

}  // namespace engine
