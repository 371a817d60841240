#pragma once
#include "engine/object/Object.h"

namespace game {

// The object behind a reference, seen through an interface it fills, or null when it is
// gone or does not fill it. Code here holds the components of the subsystems above by
// their class names without seeing those classes, and reaches them this way.
template <typename Interface, typename T>
Interface* RefAs(const engine::Ref<T>& ref) {
  return dynamic_cast<Interface*>(engine::Object::FromId(ref.id()));
}

}  // namespace game
