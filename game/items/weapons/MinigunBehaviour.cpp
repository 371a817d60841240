/*
 * Toggles a firing loop that calls the weapon's Shoot on a timer. Interact starts or stops the
 * Shoot coroutine held in firing_, and both ways switch the rotation effect and the sound.
 * currentShoot counts the shots of the current burst and decides about smoke when it ends.
 */
#include "game/items/weapons/MinigunBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/Material.h"

namespace game {

void MinigunBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &MinigunBehaviour::Interact); }

void MinigunBehaviour::Awake() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  // Makes the shooting clip repeat for the whole burst.
  if (audioSource) audioSource->loop = true;
}

void MinigunBehaviour::SetRotating(float value) {
  if (!rotatingSpriteRenderer) return;
  if (engine::Material* m = rotatingSpriteRenderer->material()) m->SetFloat(kRotating, value);
}

void MinigunBehaviour::Interact() {
  isEnabled = !isEnabled;
  // The looping clip has to end first, or it would run on under the windown sound.
  if (audioSource) {
    audioSource->Stop();
    audioSource->clip = nullptr;
  }
  if (isEnabled) {
    SetRotating(1);
    firing_ = StartCoroutine(Shoot());
    if (windup && audioSource) audioSource->PlayOneShot(windup);
    return;
  }
  SetRotating(0);
  // The loop in Shoot has no exit of its own. Stopped within its first 0.35 seconds, it has not
  // fired at all.
  StopCoroutine(firing_);
  if (windown && audioSource) audioSource->PlayOneShot(windown);
  // With the defaults, 250 shots at 0.05 seconds each mean about 12.5 seconds of firing.
  if (smokeParticle && currentShoot >= shootsToSmoke) smokeParticle->Play();
  currentShoot = 0;
}

// The firearm's own cooldown does not pace the minigun.
engine::Routine MinigunBehaviour::Shoot() {
  co_await engine::wait::Seconds(0.35);
  if (shooting && audioSource) {
    audioSource->clip = shooting;
    audioSource->Play();
  }
  for (;;) {
    co_await engine::wait::Seconds(shootCooldown);
    if (weaponBehaviour) weaponBehaviour->Shoot();
    ++currentShoot;
  }
}

}  // namespace game
