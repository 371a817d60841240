#pragma once
#include <cstddef>

#include "engine/object/Object.h"

namespace engine {

class GameObject;

// Remembers whether an object has a behaviour that hears physics events (any Behaviour
// but the physics components). Components are only ever appended, so the count and the
// id of the last one change whenever the set does; the answer is recomputed only then.
class ListenerCache {
 public:
  bool Has(const GameObject* go);

 private:
  size_t count_ = static_cast<size_t>(-1);
  InstanceId last_ = 0;
  bool has_ = false;
};

}  // namespace engine
