/*
 * Keeps opened paths in one hub until there is a handler for them. Push either queues a path or
 * delivers it, and the first Subscribe empties the queue.
 */
#include "engine/platform/OpenedFiles.h"

#include <map>

namespace engine {

namespace {
struct Hub {
  std::vector<std::string> waiting;
  std::map<uint64_t, OpenedFiles::Handler> handlers;
  uint64_t nextId = 0;
};
Hub& TheHub() {
  static Hub hub;
  return hub;
}
}  // namespace

void OpenedFiles::Push(const std::string& path) {
  auto& hub = TheHub();
  if (hub.handlers.empty()) {
    hub.waiting.push_back(path);
    return;
  }
  auto handlers = hub.handlers;  // a handler may unsubscribe while it runs
  // A handler removed by another during this round still gets the path.
  for (auto& entry : handlers) entry.second(path);
}

uint64_t OpenedFiles::Subscribe(Handler handler) {
  auto& hub = TheHub();
  uint64_t id = ++hub.nextId;
  hub.handlers[id] = handler;
  // Emptied before delivery, so the list being walked cannot grow under the loop.
  auto waiting = std::move(hub.waiting);
  hub.waiting.clear();
  for (const auto& path : waiting) handler(path);
  return id;
}

void OpenedFiles::Unsubscribe(uint64_t id) { TheHub().handlers.erase(id); }
std::vector<std::string> OpenedFiles::pending() { return TheHub().waiting; }

void OpenedFiles::Reset() {
  auto& hub = TheHub();
  hub.waiting.clear();
  // nextId runs on, so an old id cannot remove a later handler.
  hub.handlers.clear();
}

}  // namespace engine
