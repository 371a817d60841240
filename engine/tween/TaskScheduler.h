#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/tween/CancellationToken.h"
#include "engine/tween/Task.h"

namespace engine {

// Holds the tasks that wait for time, a frame or a condition, and resumes them in the
// frame's update phase. Hooks itself into the frame loop on first use; on a runtime
// reset it destroys every waiting task frame (and the tasks awaiting those).
class TaskScheduler {
 public:
  enum class Kind { GameTime, RealTime, Frame, Until };
  struct Wait {
    Task::Handle task;
    Kind kind = Kind::Frame;
    double due = 0.0;
    int64_t frame = 0;
    std::function<bool()> predicate;
    CancellationToken token;
    bool* result = nullptr;  // inside the waiting frame's awaiter: true when the wait ran out
  };

  static TaskScheduler& Get();
  void Park(Wait wait);
  size_t waitingCount() const { return waits_.size(); }

 private:
  TaskScheduler();
  void Update();
  void Clear();
  bool Due(const Wait& w) const;

  std::vector<Wait> waits_;
};

}  // namespace engine
