/*
 * Interact is the trigger: it refuses while shooting is disabled, cooling down or reloading, and
 * otherwise launches a rocket, kicks the launcher back and plays the sounds. Launch creates and
 * orients the rocket and keeps it from colliding with the launcher. Two coroutines hold the flags
 * that block the next shot, one for the plain cooldown and one for hiding and fading in the loaded
 * projectile.
 */
#include "game/items/weapons/RocketLauncherBehaviour.h"

#include <cmath>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/tween/Tweens.h"
#include "game/items/weapons/LaunchSteps.h"
#include "game/items/weapons/RocketBehaviour.h"

namespace game {

namespace {

// fmod keeps the sign of its input, so negative angles need one more turn: -90 becomes 270, and
// 450 becomes 90.
float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  return r < 0 ? r + 360 : r;
}

}  // namespace

void RocketLauncherBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &RocketLauncherBehaviour::Interact);
  t.Op("SetShootAbility", &RocketLauncherBehaviour::SetShootAbility);
}

void RocketLauncherBehaviour::Awake() {
  _transform = transform();
  if (useShaderAlpha && loadedProjectile) projectileMaterial = loadedProjectile->material();
}

engine::AudioSource* RocketLauncherBehaviour::GetAudioSource() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  return audioSource.get();
}

engine::Routine RocketLauncherBehaviour::Cooldown() {
  isCooldown = true;
  co_await engine::wait::Seconds(cooldownTime);
  isCooldown = false;
}

void RocketLauncherBehaviour::Interact() {
  if (!canShoot || isCooldown || isReloading) return;
  if (cooldownTime > 0) StartCoroutine(Cooldown());
  // The sign of the world scale tells which way a mirrored launcher faces; it flips the recoil,
  // the angle offset and the rocket's own scale.
  float s = transform()->lossyScale().x > 0 ? 1.0f : -1.0f;
  engine::GameObject* rocket = Launch(s);
  if (_particleSystem) _particleSystem->Play();
  if (recoilForce > 0 && _rigidbody)
    _rigidbody->AddForce(-(transform()->right() * recoilForce) * s, engine::ForceMode2D::Impulse);
  launch::PlayRandom(GetAudioSource(), audioClips);
  if (reloadSound) {
    // GetAudioSource has just filled audioSource. The delayed call holds its own references
    // instead of the launcher, which may be gone when it runs.
    engine::Ref<engine::AudioSource> source = audioSource;
    engine::AudioClip::Ptr clip = reloadSound;
    engine::Tweens::DelayedCall(reloadDelay, [source, clip] {
      if (source) source->PlayOneShot(clip);
    });
  }
  launch::Register(rocket);
  if (hasDissapearingProjectile && loadedProjectile) StartCoroutine(DisappearAndReloadProjectile());
}

// The rocket's own collider waits a moment, so it cannot meet the launcher on its way out.
engine::GameObject* RocketLauncherBehaviour::Launch(float s) {
  if (!rocketPrefab) return nullptr;
  engine::Transform* from = barrel ? barrel.get() : transform();
  engine::GameObject* rocket = engine::Instantiate(rocketPrefab.get(), from->position(), transform()->rotation());
  if (!rocket) return nullptr;
  engine::Transform* t = rocket->transform();
  engine::Vec3 e = transform()->eulerAngles();
  t->SetEulerAngles({Wrap360(e.x), Wrap360(e.y), Wrap360(e.z) + projectileAngleOffset * s});
  if (s < 0) t->SetLocalScale({-t->localScale().x, t->localScale().y, 0});
  if (auto* flight = rocket->GetComponent<RocketBehaviour>()) {
    engine::Ref<engine::Collider2D> own = flight->_collider;
    if (own) own->SetEnabled(false);
    flight->originLauncher = transform();
    launch::IgnoreLauncher(_collider.get(), rocket);
    // The rocket can be destroyed before the delay ends, hence the check inside the callback.
    engine::Tweens::DelayedCall(0.02f, [own] {
      if (own) own->SetEnabled(true);
    });
  } else {
    launch::IgnoreLauncher(_collider.get(), rocket);
  }
  return rocket;
}

engine::Routine RocketLauncherBehaviour::DisappearAndReloadProjectile() {
  isReloading = true;
  engine::Color remembered = loadedProjectile->color;
  auto write = [&](float alpha) {
    if (useShaderAlpha) {
      if (projectileMaterial) projectileMaterial->SetFloat(kOverallAlpha, alpha);
    } else if (loadedProjectile) {
      loadedProjectile->color = {remembered.r, remembered.g, remembered.b, alpha};
    }
  };
  write(0);
  // The projectile stays hidden for one cooldownTime and fades in over another, so with a
  // cooldownTime of 2 the next shot is possible after about four seconds, not two.
  co_await engine::wait::Seconds(cooldownTime);
  float alpha = 0;
  while (alpha < 1) {
    // A zero cooldownTime would divide by zero, so it jumps straight to full alpha and the loop
    // ends without waiting a frame.
    alpha = cooldownTime > 0 ? std::min(1.0f, alpha + engine::Time::deltaTime() / cooldownTime) : 1.0f;
    write(alpha);
    if (alpha < 1) co_await engine::wait::NextFrame();
  }
  isReloading = false;
}

}  // namespace game
