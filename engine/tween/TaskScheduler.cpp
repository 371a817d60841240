/*
 * Holds suspended tasks and resumes each once its wait is over. Park stores a wait, Update is
 * hooked to the runtime's onAfterUpdate and resumes tasks that are due or cancelled, and Clear
 * destroys those still waiting when the runtime resets.
 */
#include "engine/tween/TaskScheduler.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"

namespace engine {

TaskScheduler& TaskScheduler::Get() {
  static TaskScheduler* scheduler = new TaskScheduler;  // lives until exit like the runtime
  return *scheduler;
}

TaskScheduler::TaskScheduler() {
  Runtime::Get().onAfterUpdate += [this] { Update(); };
  Runtime::Get().onReset += [this] { Clear(); };
}

void TaskScheduler::Park(Wait wait) {
  wait.frame = Time::frameCount();
  waits_.push_back(std::move(wait));
}

bool TaskScheduler::Due(const Wait& w) const {
  switch (w.kind) {
    case Kind::GameTime: return Time::timeAsDouble() >= w.due;
    case Kind::RealTime: return Time::realtimeAsDouble() >= w.due;
    // Park stamped the frame it was called in, so the task resumes in a later one at the earliest.
    case Kind::Frame: return Time::frameCount() > w.frame;
    case Kind::Until: {
      try {
        return !w.predicate || w.predicate();
      } catch (const std::exception& e) {
        Log::Exception(e, "task wait condition");
        return true;
      }
    }
  }
  return true;
}

void TaskScheduler::Update() {
  // Resumed tasks may park again: those waits are appended and first checked next frame.
  size_t n = waits_.size();
  // Indexing stays valid when a resumed task parks and the vector reallocates.
  for (size_t i = 0; i < n; ++i) {
    if (!waits_[i].task) continue;
    bool cancelled = waits_[i].token.IsCancellationRequested();
    if (!cancelled && !Due(waits_[i])) continue;
    Task::Handle task = waits_[i].task;
    // Written before the resume so the task can read it: true for a wait that ran its course,
    // false for a cancelled one.
    if (waits_[i].result) *waits_[i].result = !cancelled;
    waits_[i].task = {};
    task.resume();
  }
  std::erase_if(waits_, [](const Wait& w) { return !w.task; });
}

void TaskScheduler::Clear() {
  std::vector<Wait> waits = std::move(waits_);
  waits_.clear();
  for (Wait& w : waits) {
    for (Task::Handle h = w.task; h;) {
      // Read before destroy(), since the link is reached through the promise inside the frame.
      Task::Handle outer = Task::Awaiter(h);
      h.destroy();
      h = outer;
    }
  }
}

}  // namespace engine
