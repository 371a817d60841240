#pragma once
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/object/ComponentRegistry.h"

namespace engine {

// An event whose persistent calls name an operation on a target (bound in templates and
// scene data, copied and remapped with the object), plus listeners added by code, which
// are not copied.
class BoundEvent {
 public:
  struct Call {
    Ref<Object> target;  // a Component, or a GameObject for "SetActive"
    std::string operation;
    OpArg argument;
  };

  void AddPersistent(Object* target, const std::string& operation, OpArg argument = {});
  ListenerId AddListener(std::function<void()> fn) { return listeners_.Add(std::move(fn)); }
  void RemoveListener(ListenerId id) { listeners_.Remove(id); }
  void RemoveAllListeners() { listeners_.Clear(); }
  const std::vector<Call>& persistentCalls() const { return calls_; }
  void ClearPersistent() { calls_.clear(); }
  // The same persistent calls in the same order (code listeners are not compared).
  bool SamePersistentCalls(const BoundEvent& other) const;
  // Persistent calls first, in order, then code listeners. A call whose target has been
  // destroyed is skipped.
  void Invoke();
  // The same for an event that hands something over: a persistent call bound without an
  // argument of its own receives `argument`; one bound with an argument keeps it.
  void Invoke(const OpArg& argument);

 private:
  std::vector<Call> calls_;
  Event<> listeners_;
};

}  // namespace engine
