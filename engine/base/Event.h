#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

// Multicast event. Listeners may be added or removed while it fires: a listener added
// during a call is first called on the next one, a removed one is not called again.
// Copying an event gives an empty one, since listeners belong to whoever subscribed to
// the original.
template <typename... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }
  Event(Event&&) = default;
  Event& operator=(Event&&) = default;

  ListenerId Add(Fn fn) {
    ListenerId id = ++nextId_;
    listeners_.push_back({id, std::move(fn)});
    return id;
  }
  ListenerId operator+=(Fn fn) { return Add(std::move(fn)); }
  void Remove(ListenerId id) {
    for (auto& l : listeners_)
      if (l.id == id) {
        l.fn = nullptr;
        l.id = 0;
      }
    if (depth_ == 0) Compact();
  }
  void Clear() {
    for (auto& l : listeners_) {
      l.fn = nullptr;
      l.id = 0;
    }
    if (depth_ == 0) listeners_.clear();
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& l : listeners_) n += l.id != 0;
    return n;
  }
  bool Empty() const { return Count() == 0; }

  void Invoke(Args... args) {
    ++depth_;
    size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) {
      if (listeners_[i].id == 0) continue;
      Fn fn = listeners_[i].fn;  // the listener may remove itself while it runs
      fn(args...);
    }
    if (--depth_ == 0) Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Listener {
    ListenerId id;
    Fn fn;
  };
  void Compact() {
    std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
  }
  std::vector<Listener> listeners_;
  ListenerId nextId_ = 0;
  int depth_ = 0;
};

}  // namespace engine
