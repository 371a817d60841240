/*
 * Each query first passes its object through Refresh, which rebuilds one shared listener list and
 * stay mask, so alternating between two objects rebuilds them on every call.
 */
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
  // True even when no listener overrides a callback, since a behaviour with a zero mask is listed
  // too.
  return !listeners_.empty();
}

bool ListenerCache::HearsStay(const GameObject* go, bool trigger) {
  if (!go) return false;
  Refresh(go);
  return (stays_ & (trigger ? kCbTriggerStay : kCbCollisionStay)) != 0;
}

void ListenerCache::AppendListeners(const GameObject* go, uint32_t only, std::vector<Ref<Behaviour>>& out) {
  if (!go) return;
  Refresh(go);
  // Earlier contents of `out` are kept, and `only` = 0 lets every listener through.
  for (const Listener& l : listeners_)
    if (!only || (l.mask & only)) out.emplace_back(l.behaviour);
}

void ListenerCache::Refresh(const GameObject* go) {
  if (go == object_ && go->componentsVersion() == version_) return;
  object_ = go;
  version_ = go->componentsVersion();
  listeners_.clear();
  stays_ = 0;
  for (const auto& c : go->components()) {
    Behaviour* b = ComponentCast<Behaviour>(c.get());
    if (!b || ComponentCast<Collider2D>(c.get()) || ComponentCast<Joint2D>(c.get())) continue;
    listeners_.push_back({b, c->callbackMask()});
    // Gathers the stay bits of all listeners, so HearsStay needs no loop.
    stays_ |= c->callbackMask() & (kCbCollisionStay | kCbTriggerStay);
  }
}

}  // namespace engine
