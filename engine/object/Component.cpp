/*
 * Gives components their link to the owning GameObject, their copy rules and their destruction.
 * Accessors cope with a component that has no owner yet, and destroying an attached one is left to
 * the owner.
 */
#include "engine/object/Component.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/MainThread.h"
#include "engine/object/Runtime.h"

namespace engine {

// A copy belongs to no object until it is attached, and has not woken yet.
Component::Component(const Component& other)
    : Object(other),
      receivesTransformChanges_(other.receivesTransformChanges_),
      ignoredTransformChanges_(other.ignoredTransformChanges_),
      type_(other.type_),
      cloner_(other.cloner_),
      callbackMask_(other.callbackMask_),
      seq_(detail::NextComponentSeq()) {}

// Leaves the owner, type, sequence number and lifecycle flags alone, so copying settings onto an
// attached component doesn't disturb its place in its object.
Component& Component::operator=(const Component& other) {
  Object::operator=(other);
  return *this;
}

Component::~Component() = default;

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::tag() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kNone;
  return owner_ ? owner_->tag : kNone;
}

bool Component::CompareTag(const std::string& t) const { return owner_ && owner_->tag == t; }

// Detach frees this component, so nothing may touch its members afterwards. A Transform is
// refused, as it goes only with its GameObject.
void Component::DestroyNow() {
  GameObject* go = owner_;
  if (!go) {
    Unregister();
    return;
  }
  if (this == go->transform()) {
    Log::Error("Destroying the Transform of \"" + go->name + "\" is not allowed; destroy the GameObject instead");
    return;
  }
  go->Detach(this);  // runs OnDisable/OnDestroy, then frees this component
}

// ComponentCast asks this before using its unlocked cache tables.
bool detail::OnComponentCastThread() { return MainThread::IsMainThread(); }

}  // namespace engine
