#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/object/Object.h"

namespace engine {

class GameObject;

// Remembers whether an object has a behaviour that hears physics events (any Behaviour
// but the physics components), and whether one of them hears the stay events. Components
// are only ever appended, so the count and the id of the last one change whenever the
// set does; the answers are recomputed only then.
class ListenerCache {
 public:
  bool Has(const GameObject* go);
  // Whether a listener overrides OnTriggerStay2D (`trigger`) or OnCollisionStay2D.
  bool HearsStay(const GameObject* go, bool trigger);

 private:
  void Refresh(const GameObject* go);

  size_t count_ = static_cast<size_t>(-1);
  InstanceId last_ = 0;
  bool has_ = false;
  uint32_t stays_ = 0;
};

}  // namespace engine
