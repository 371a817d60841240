#include "engine/physics/ListenerCache.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"

namespace engine {

bool ListenerCache::Has(const GameObject* go) {
  if (!go) return false;
  const auto& comps = go->components();
  InstanceId last = comps.empty() ? 0 : comps.back()->GetInstanceID();
  if (comps.size() == count_ && last == last_) return has_;
  count_ = comps.size();
  last_ = last;
  has_ = false;
  for (const auto& c : comps)
    if (dynamic_cast<Behaviour*>(c.get()) && !dynamic_cast<Collider2D*>(c.get()) && !dynamic_cast<Joint2D*>(c.get()))
      has_ = true;
  return has_;
}

}  // namespace engine
