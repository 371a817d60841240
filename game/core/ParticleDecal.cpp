/*
 * Turns a particle collision report into a mask decal: the contacts are read into a reused list,
 * and the first point goes to Utility::SetDecal.
 */
#include "game/core/ParticleDecal.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "game/core/Utility.h"
#include "game/masking/Mask.h"

namespace game {

void ParticleDecal::Awake() {
  ps = GetComponent<engine::ParticleSystem>();
  // A negative setting reserves nothing instead of turning into a huge size.
  collisionEvents.reserve(static_cast<size_t>(std::max(0, maxCollisionEvents)));
}

void ParticleDecal::OnParticleCollision(engine::GameObject* other) {
  if (engine::IsNull(other) || !ps) return;
  Mask* mask = other->GetComponent<Mask>();
  if (!mask) return;
  collisionEvents.clear();
  if (ps->GetCollisionEvents(other, collisionEvents) <= 0 || collisionEvents.empty()) return;
  Utility::SetDecal(decalPrefab.get(), mask, collisionEvents.front().intersection, 0, engine::Color::white(), false);
}

}  // namespace game
