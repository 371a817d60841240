#include "engine/physics/ListenerCache.h"

#include "engine/object/Behaviour.h"
#include "engine/object/ComponentCast.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"

namespace engine {

bool ListenerCache::Has(const GameObject* go) {
  if (!go) return false;
  Refresh(go);
  return has_;
}

bool ListenerCache::HearsStay(const GameObject* go, bool trigger) {
  if (!go) return false;
  Refresh(go);
  return (stays_ & (trigger ? kCbTriggerStay : kCbCollisionStay)) != 0;
}

void ListenerCache::Refresh(const GameObject* go) {
  if (go == object_ && go->componentsVersion() == version_) return;
  object_ = go;
  version_ = go->componentsVersion();
  has_ = false;
  stays_ = 0;
  for (const auto& c : go->components())
    if (ComponentCast<Behaviour>(c.get()) && !ComponentCast<Collider2D>(c.get()) && !ComponentCast<Joint2D>(c.get())) {
      has_ = true;
      stays_ |= c->callbackMask() & (kCbCollisionStay | kCbTriggerStay);
    }
}

}  // namespace engine
