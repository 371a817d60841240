#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Prefetch.h"
#include "engine/object/Object.h"
#include "engine/object/Routine.h"

namespace engine {

class Object;
class GameObject;
class Component;
class Behaviour;

bool IsTemplateObject(const GameObject* go);

// Behaviours in execution order (type order, then creation order). Adds and removes
// during a pass take effect after it, so a pass never skips or repeats anyone.
class BehaviourList {
 public:
  void Add(Behaviour* b);
  void Remove(Behaviour* b);
  template <typename Fn>
  void ForEach(Fn&& fn);
  size_t size() const { return items_.size(); }

 private:
  struct Item {
    int order;
    uint64_t seq;
    Behaviour* b;
  };
  void Flush();
  std::vector<Item> items_;
  std::vector<Item> pendingAdd_;
  int iterating_ = 0;
  bool dirty_ = false;
};

// The frame loop and everything it schedules: behaviours' callbacks, routines, delayed
// calls by name, deferred destroys and the hooks other engine modules plug into.
class Runtime {
 public:
  static Runtime& Get();

  // One frame: input, fixed steps, updates, drawing, end of frame. `realDelta` is the
  // real time since the previous frame.
  void StepFrame(double realDelta);
  bool inFrame() const { return inFrame_; }

  // Hooks in frame order. Engine modules subscribe once at start-up.
  Event<> onBeginFrame;      // input polling
  Event<> onPhysicsStep;     // after FixedUpdate: the physics step and its events
  Event<> onAfterFixedStep;  // after the FixedUpdate routines of a step
  Event<> onAfterUpdate;     // tweens, tasks and other per-frame services
  Event<> onRender;          // after LateUpdate
  Event<> onEndOfFrame;      // after end-of-frame routines, before deferred destroys
  Event<GameObject*> onObjectDestroyed;
  Event<> onReset;  // at the start and the end of Reset: services drop their state

  // Application state sent to every behaviour.
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationFocus(bool focused);
  void BroadcastApplicationQuit();

  // Destroys every object of every scene and the template store, drops routines,
  // invokes and hooks' state, and resets the clocks: a clean engine for the next test.
  void Reset();

  // ---- engine internals ----
  void ScheduleDestroy(Object* obj, float delay);
  void RegisterGameObject(GameObject* go);
  void UnregisterGameObject(GameObject* go);
  template <typename Fn>
  void ForEachGameObject(Fn&& fn, bool includeTemplates = false);
  void DestroySceneObjects(int sceneHandle);

  void BehaviourEnabled(Behaviour* b);
  void BehaviourDisabled(Behaviour* b);

  Coroutine StartRoutine(Behaviour* owner, Routine routine);
  void StopRoutine(uint64_t id);
  void StopRoutinesOf(Behaviour* owner);
  void RoutineFinished(RoutineState* s);
  // Told when a routine's state is marked stopped from outside the runtime.
  void RoutineStopped() { routinesEnded_ = true; }
  // Told by every routine that suspends, so that a phase no routine waits for (the fixed
  // step, the end of the frame) skips its look through the routines, and a frame finds its
  // due timed waits without looking through the rest.
  void RoutineSuspended(const RoutineState& s);
  size_t liveRoutineCount() const { return routines_.size(); }

  void AddInvoke(Behaviour* owner, const std::string& op, double delay, double rate);
  void CancelInvokes(Behaviour* owner, const std::string* op);
  bool IsInvoking(const Behaviour* owner, const std::string* op) const;

  void RunPendingStarts();

 private:
  Runtime() = default;
  void FixedStep();
  void ResumeRoutines(WaitKind kind);
  bool Due(const RoutineState& s, WaitKind kind) const;
  void CleanRoutines();
  void RunInvokes();
  void RunDestroys();

  std::vector<GameObject*> objects_;  // creation order; null where one was removed
  size_t liveObjects_ = 0;
  BehaviourList fixedUpdate_, update_, lateUpdate_;
  std::vector<std::pair<Behaviour*, InstanceId>> pendingStart_;
  std::vector<std::unique_ptr<RoutineState>> routines_;
  // Whether a routine may have finished or stopped since the last clean-up: the states are
  // read only then, not every frame.
  bool routinesEnded_ = false;
  // Whether a routine may be waiting for the fixed step or the end of the frame.
  bool fixedStepWaiters_ = false;
  bool endOfFrameWaiters_ = false;
  // Whether a routine may be waiting for the next frame or a condition: while none is,
  // the frame resumes only the timed waits that have come due, found by their due times.
  bool frameOrConditionWaiters_ = false;
  // The timed waits by due time (heaps, earliest first), in game and in real time. An
  // entry whose routine has since been resumed or stopped stays until it comes up, and is
  // then dropped: it no longer matches its routine's wait.
  struct TimedWait {
    double until;
    uint64_t id;
  };
  std::vector<TimedWait> gameWaits_, realWaits_;
  // The heaps' order: the soonest wait on top.
  static bool Later(const TimedWait& a, const TimedWait& b);
  std::vector<RoutineState*> dueTimed_;
  void ResumeDueTimedWaits();
  void TakeDueWaits(std::vector<TimedWait>& waits, double now, WaitKind kind);
  void PushTimedWait(const RoutineState& s);
  void RebuildTimedWaits();
  RoutineState* FindRoutine(uint64_t id) const;
  void Resume(RoutineState& s);
  uint64_t nextRoutineId_ = 0;
  struct InvokeCall {
    InstanceId owner;
    Behaviour* ptr;
    std::string op;
    double due;
    double rate;  // <= 0: once
    bool cancelled = false;
  };
  std::vector<InvokeCall> invokes_;
  struct PendingDestroy {
    InstanceId id;
    double due;
  };
  std::vector<PendingDestroy> destroys_;
  double accumulator_ = 0.0;
  bool inFrame_ = false;
};

template <typename Fn>
void BehaviourList::ForEach(Fn&& fn) {
  ++iterating_;
  size_t n = items_.size();
  // A crowd's behaviours lie all over the heap and each call would wait on memory for its
  // object: the first lines of the behaviour a few places ahead are fetched meanwhile.
  // Behaviours that run every step keep what that step reads in those lines.
  constexpr size_t kAhead = 8;
  constexpr size_t kHotBytes = 256;
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) Prefetch(items_[i + kAhead].b, kHotBytes);
    if (items_[i].b) fn(items_[i].b);
  }
  if (--iterating_ == 0) Flush();
}

template <typename Fn>
void Runtime::ForEachGameObject(Fn&& fn, bool includeTemplates) {
  size_t n = objects_.size();
  for (size_t i = 0; i < n; ++i) {
    GameObject* go = objects_[i];
    if (go && (includeTemplates || !IsTemplateObject(go))) fn(go);
  }
}

}  // namespace engine
