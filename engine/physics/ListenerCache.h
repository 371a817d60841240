#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/object/Object.h"

namespace engine {

class GameObject;

// Remembers whether an object has a behaviour that hears physics events (any Behaviour
// but the physics components), and whether one of them hears the stay events. The answers
// are recomputed only when the object's set of components has changed.
class ListenerCache {
 public:
  bool Has(const GameObject* go);
  // Whether a listener overrides OnTriggerStay2D (`trigger`) or OnCollisionStay2D.
  bool HearsStay(const GameObject* go, bool trigger);

 private:
  void Refresh(const GameObject* go);

  uint64_t version_ = 0;
  const GameObject* object_ = nullptr;
  bool has_ = false;
  uint32_t stays_ = 0;
};

}  // namespace engine
