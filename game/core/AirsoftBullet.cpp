/*
 * Gives a pellet one effective hit and a fixed lifetime, which run independently. Awake schedules
 * the shrinking, and a hit neither hastens nor delays it; with the defaults the pellet is gone
 * after 1.5 + 2 = 3.5 game seconds.
 */
#include "game/core/AirsoftBullet.h"

#include "engine/base/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/tween/Tweens.h"
#include "game/core/ILiving.h"
#include "game/core/IWounds.h"

namespace game {

void AirsoftBullet::Awake() {
  if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody2D>();
  engine::Ref<AirsoftBullet> self = this;
  engine::Tweens::DelayedCall(timerToDestroy, [self] {
    if (self) self->Shrink();
  }, false, this);
}

void AirsoftBullet::Shrink() {
  engine::Ref<engine::GameObject> pellet = gameObject();
  engine::Tweens::Scale(transform(), 0.0f, destroyTime).OnComplete([pellet] {
    if (pellet) engine::Object::Destroy(pellet.get());
  });
}

void AirsoftBullet::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collided || !collision.gameObject) return;
  if (sourceWeapon && collision.gameObject == sourceWeapon.get()) return;
  // Set after the weapon test, so touching the gun does not use up the hit, while touching
  // anything else does, living or not.
  collided = true;
  auto* living = collision.gameObject->GetComponent<ILiving>();
  if (!living) return;
  // An empty woundRadius or a missing collider skips only the painted wound; the damage below is
  // still dealt.
  if (auto* wounds = collision.gameObject->GetComponent<IWounds>(); wounds && !woundRadius.empty() &&
                                                                            collision.collider) {
    engine::Vec3 own = transform()->position();
    engine::Vec2 at = collision.collider->ClosestPoint({own.x, own.y});
    engine::Vec2 radius = woundRadius[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(woundRadius.size())))];
    wounds->CreateWound(at, radius, WoundType::Wound, true, nullptr, kSpreadRadius, kCriticalAlphaLost, 1);
  }
  living->Damage(damage, false, false, false, 1);
}

}  // namespace game
