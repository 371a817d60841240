#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/object/Object.h"

namespace engine {

class Behaviour;
class GameObject;

// Remembers an object's behaviours that hear physics events (any Behaviour but the
// physics components), and whether one of them hears the stay events. The answers are
// recomputed only when the object's set of components has changed.
class ListenerCache {
 public:
  bool Has(const GameObject* go);
  // Whether a listener overrides OnTriggerStay2D (`trigger`) or OnCollisionStay2D.
  bool HearsStay(const GameObject* go, bool trigger);
  // Adds those behaviours of go, in the order of its components; with `only` set, just
  // those whose type overrides one of those callbacks.
  void AppendListeners(const GameObject* go, uint32_t only, std::vector<Ref<Behaviour>>& out);

 private:
  void Refresh(const GameObject* go);

  uint64_t version_ = 0;
  const GameObject* object_ = nullptr;
  struct Listener {
    Behaviour* behaviour;  // alive while the object's components stay as they were
    uint32_t mask;         // its callbackMask
  };
  std::vector<Listener> listeners_;
  uint32_t stays_ = 0;
};

}  // namespace engine
