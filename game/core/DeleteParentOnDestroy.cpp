/*
 * Destroys the parent object, if there is one, from its own OnDestroy.
 */
#include "game/core/DeleteParentOnDestroy.h"

#include "engine/object/GameObject.h"

namespace game {

void DeleteParentOnDestroy::OnDestroy() {
  if (engine::GameObject* parent = gameObject()->parentObject()) engine::Object::Destroy(parent);
}

}  // namespace game
