/*
 * Stateless steps for explosions: marking, pushing, spawning, switching off and sounding. An unset
 * prefab, clip, collider or rigid body is skipped, so callers can pass those optional fields
 * unchecked.
 */
#include "game/items/weapons/BlastEffects.h"

#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/AudioManager.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Utility.h"
#include "game/masking/Mask.h"

namespace game::blast {

void Scorch(engine::GameObject* decal, engine::Vec2 at, float radius) {
  for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(at, radius, engine::Physics2D::AllLayers))
    if (auto* mask = c->GetComponent<Mask>()) Utility::SetDecal(decal, mask, {at.x, at.y, 0}, 0, {}, false);
}

void PushBody(PhysicalBehaviour* body, engine::Vec2 direction, engine::Vec2 position, float force) {
  if (!body->rb) return;
  // A pushDivide of 0 counts as 1, which avoids a division by zero. With force 100, pushDivide 4
  // and mass 2 the body gets 50, an acceleration of 25.
  float divide = body->pushDivide != 0 ? static_cast<float>(body->pushDivide) : 1.0f;
  body->rb->AddForceAtPosition(direction.normalized() * (force / divide) * body->rb->mass(), position);
}

engine::GameObject* SpawnActive(const engine::GameObject* prefab, engine::Vec3 at, engine::Quaternion rotation) {
  if (!prefab) return nullptr;
  engine::GameObject* copy = engine::Instantiate(prefab, at, rotation);
  // A prefab that is stored switched off yields a copy that is off too, and its effect would not
  // show.
  if (copy && !copy->activeSelf()) copy->SetActive(true);
  return copy;
}

void DisableColliders(const std::vector<engine::Ref<engine::Collider2D>>& colliders) {
  for (const auto& c : colliders)
    if (c) c->SetEnabled(false);
}

void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, engine::Vec3 at) {
  if (clip) AudioManager::SpawnSource(at, clip, 0, 1, 1);
}

}  // namespace game::blast
