#pragma once
#include <vector>

#include "engine/object/GameObject.h"

namespace engine {

// Finding and calling event handlers on objects.
class ExecuteEvents {
 public:
  // The enabled components of go that implement I.
  template <typename I>
  static std::vector<I*> Handlers(GameObject* go) {
    std::vector<I*> out;
    if (!go || !go->activeInHierarchy()) return out;
    for (auto& c : go->components())
      if (auto* h = ComponentCast<I>(c.get()); h && c->isActiveAndEnabled()) out.push_back(h);
    return out;
  }
  template <typename I>
  static bool CanHandle(GameObject* go) {
    return !Handlers<I>(go).empty();
  }
  // The first object from go upwards that handles I.
  template <typename I>
  static GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* o = go; o; o = o->parentObject())
      if (CanHandle<I>(o)) return o;
    return nullptr;
  }
  // Calls fn on every handler of I on go; true when there was one.
  template <typename I, typename Fn>
  static bool Execute(GameObject* go, Fn&& fn) {
    auto handlers = Handlers<I>(go);
    InstanceId id = go ? go->GetInstanceID() : 0;
    for (I* h : handlers) {
      if (!Object::IsLiveId(id)) break;  // a handler destroyed the object
      fn(*h);
    }
    return !handlers.empty();
  }
  // Execute on the first handling object from go upwards; returns that object.
  template <typename I, typename Fn>
  static GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
    GameObject* target = GetEventHandler<I>(go);
    if (target) Execute<I>(target, fn);
    return target;
  }
};

}  // namespace engine
