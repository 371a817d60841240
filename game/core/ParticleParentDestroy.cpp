/*
 * Destroys the parent's object from OnDestroy; an object without a parent takes nothing along.
 */
#include "game/core/ParticleParentDestroy.h"

#include "engine/object/GameObject.h"

namespace game {

void ParticleParentDestroy::OnDestroy() {
  if (engine::Transform* parent = transform()->parent()) engine::Object::Destroy(parent->gameObject());
}

}  // namespace game
