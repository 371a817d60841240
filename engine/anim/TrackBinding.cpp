/*
 * Tries the binding as a game object, then as a component; null or any other object gives null.
 */
#include "engine/anim/TrackBinding.h"

#include "engine/object/GameObject.h"

namespace engine {

GameObject* BoundGameObject(Object* binding) {
  if (auto* go = dynamic_cast<GameObject*>(binding)) return go;
  if (auto* c = dynamic_cast<Component*>(binding)) return c->gameObject();
  return nullptr;
}

}  // namespace engine
