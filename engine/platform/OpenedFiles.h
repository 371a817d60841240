#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Files opened with the game: paths from the command line and files dropped on the
// window. They wait until someone subscribes, then go to every subscriber in arrival
// order. Main thread only.
class OpenedFiles {
 public:
  using Handler = std::function<void(const std::string& path)>;
  static void Push(const std::string& path);
  // Delivers the waiting paths at once, then each new one.
  static uint64_t Subscribe(Handler handler);
  static void Unsubscribe(uint64_t id);
  static std::vector<std::string> pending();
  static void Reset();  // tests
};

}  // namespace engine
