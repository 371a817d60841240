/*
 * Fires one bullet per Shoot call and ignores calls while the cooldown runs or the object is
 * inactive. Shoot starts the cooldown, plays the effects, spawns the bullet at the barrel, or at
 * the gun when no barrel is set, and pushes it to the side the gun faces. The fade of the loaded
 * bullet lasts as long as the cooldown.
 */
#include "game/items/weapons/BallisticWeaponBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "game/items/weapons/LaunchSteps.h"

namespace game {

void BallisticWeaponBehaviour::Reflect(engine::ComponentType& t) { t.Op("Shoot", &BallisticWeaponBehaviour::Shoot); }

void BallisticWeaponBehaviour::Awake() {
  _transform = transform();
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

engine::Routine BallisticWeaponBehaviour::Cooldown() {
  isCooldown = true;
  co_await engine::wait::Seconds(cooldownTime);
  isCooldown = false;
}

void BallisticWeaponBehaviour::Shoot() {
  if (!gameObject()->activeInHierarchy() || isCooldown) return;
  StartCoroutine(Cooldown());
  if (shootParticle) shootParticle->Play();
  launch::PlayRandom(audioSource.get(), shootClips);
  engine::Transform* gun = transform();
  side = gun->localScale().x > 0 ? 1 : -1;
  engine::Transform* from = barrel ? barrel.get() : gun;
  engine::GameObject* shot = bullet ? engine::Instantiate(bullet.get(), from->position(), gun->rotation()) : nullptr;
  if (shot) {
    // Keeps the new bullet from colliding with the gun it starts in or next to.
    if (_collider && shot->GetComponent<engine::Collider2D>())
      engine::Physics2D::IgnoreCollision(_collider.get(), shot->GetComponent<engine::Collider2D>(), true);
    engine::Transform* t = shot->transform();
    // On a mirrored gun side is -1, so a bullet with x scale 0.5 gets -0.5 and faces the same way.
    if (useSideForDirection) t->SetLocalScale({t->localScale().x * static_cast<float>(side), t->localScale().y, 0});
    if (auto* rb = shot->GetComponent<engine::Rigidbody2D>())
      rb->AddForce(gun->right() * force * static_cast<float>(side), engine::ForceMode2D::Impulse);
  }
  FadeInLoadedBullet();
  if (animator) animator->SetTrigger("Shoot");
  launch::Register(shot);
}

void BallisticWeaponBehaviour::FadeInLoadedBullet() {
  if (!visualProjectile) return;
  visualProjectile->color.a = 0;
  // The tween's setter runs after this method has returned, so it holds its own Ref and checks it
  // on each step.
  engine::Ref<engine::SpriteRenderer> look = visualProjectile;
  engine::Tweens::To<float>([] { return 0.0f; },
                           [look](float a) {
                             if (look) look->color.a = a;
                           },
                           1.0f, cooldownTime, look.get());
}

}  // namespace game
