/*
 * A collision is turned into a hit point, and a particle is spawned there facing back towards the
 * bullet. If the struck object belongs to a living body, Wound adds the visible marks and the
 * damage follows; anything else gets only the particle. The bullet is destroyed in either case.
 */
#include "game/items/weapons/PhysicalBulletBehaviour.h"

#include "engine/base/Random.h"
#include "engine/object/Templates.h"
#include "engine/physics/Collision2D.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Utility.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/WoundBehaviour.h"

namespace game {

using engine::Random;
using engine::Vec2;

void PhysicalBulletBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  Vec2 self(transform()->position());
  Vec2 at = collision.contacts.empty() ? self : collision.contacts.front().point;
  engine::Vec3 toBullet{self.x - at.x, self.y - at.y, 0};
  if (hitParticle)
    engine::Instantiate(hitParticle.get(), {at.x, at.y, 0}, engine::Quaternion::LookRotation(toBullet, {0, 1, 0}));
  auto* body = collision.gameObject ? collision.gameObject->GetComponent<PhysicalBehaviour>() : nullptr;
  if (LivingBehaviour* living = body ? body->living.get() : nullptr) {
    Wound(living, at);
    living->Damage(static_cast<float>(Random::Range(damage)), true, true, false, 1);
  }
  engine::Object::Destroy(gameObject());
}

void PhysicalBulletBehaviour::Wound(LivingBehaviour* living, Vec2 at) {
  WoundBehaviour* wounds = living->woundBehaviour.get();
  // These tests drop only the marks: the caller still deals the damage when gore is off, no wound
  // size is set or the bone is already open.
  if (radius.empty() || !wounds || !wounds->isGoreEnabled || wounds->isBoneOpened) return;
  Vec2 self(transform()->position());
  wounds->CreateWound(at, Random::Pick(radius), WoundType::Wound, true, nullptr, 0.2f, 0.55f, 1);
  wounds->CreateParticle({at.x, at.y, 0}, self - at, 0);
  if (living->physicalBehaviour) Utility::SetDecalOnClothes(living->physicalBehaviour.get(), self, {0, 0, 0, 0}, false, true);
  // Both sides are rolled: a number from 0 to 100 must not exceed a threshold drawn from
  // criticalChance. With {30, 30} that is 31 of 101 outcomes.
  bool critical = criticalShot && !criticalShotRadius.empty() &&
                  Random::RangeInclusive(0, 100) <= Random::RangeInclusive(criticalChance[0], criticalChance[1]);
  if (critical)
    wounds->CreateWound(at, Random::Pick(criticalShotRadius), WoundType::Critical, false, nullptr, 0.2f,
                        Random::Range(criticalAlphaLost[0], criticalAlphaLost[1]), 1);
  living->SpawnHitParticle(at, engine::Quaternion::LookRotation({self.x - at.x, self.y - at.y, 0}, {0, 1, 0}));
}

}  // namespace game
