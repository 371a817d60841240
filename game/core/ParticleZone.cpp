/*
 * Checks once, in Start, which colliders overlap the circle around the object, and destroys the
 * object when mainCollider is unset or not among them.
 */
#include "game/core/ParticleZone.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/physics/Physics2D.h"

namespace game {

void ParticleZone::Start() {
  engine::Vec3 at = transform()->position();
  std::vector<engine::Collider2D*> found;
  engine::Physics2D::OverlapCircle({at.x, at.y}, radius, engine::ContactFilter2D::NoFilter(), found);
  colliders.assign(found.begin(), found.end());
  bool touching = mainCollider && std::find(colliders.begin(), colliders.end(), mainCollider) != colliders.end();
  if (!touching) engine::Object::Destroy(gameObject());
}

}  // namespace game
