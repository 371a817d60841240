#pragma once
#include <functional>

namespace engine {

// Work handed from other threads (HTTP, file loads, audio decoding) to the main thread.
// Posted calls run in the frame's update phase, in the order they were posted.
class MainThread {
 public:
  static void Post(std::function<void()> fn);
  // Runs everything posted so far; called by the frame loop (and by tests).
  static void Drain();
  static bool IsMainThread();
  // The thread that calls this becomes the main thread (the application does at start).
  static void SetCurrentAsMain();
};

}  // namespace engine
