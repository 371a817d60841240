/*
 * Runs a tank's destruction as a timed sequence. Detonate starts the particles and the sound, then
 * schedules BurnOut and the engine's failure as two independent delayed calls, both counted from
 * the detonation. For the first 0.1 seconds after Awake, isFromStart sends Detonate down a short
 * path without effects.
 */
#include "game/items/weapons/TankBehaviour.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

namespace game {

void TankBehaviour::Reflect(engine::ComponentType& t) { t.Op("Detonate", &TankBehaviour::Detonate); }

void TankBehaviour::Awake() {
  isFromStart = true;
  // The delayed call may outlive the tank, so it holds a Ref and tests it before touching the
  // member.
  engine::Ref<TankBehaviour> self = this;
  engine::Tweens::DelayedCall(0.1f, [self] {
    if (self) self->isFromStart = false;
  });
}

void TankBehaviour::Disarm() {
  if (tankGun) tankGun->canShoot = false;
}

void TankBehaviour::Detonate() {
  if (isFromStart) {
    if (carBehaviour) carBehaviour->BreakEngine();
    Disarm();
    return;
  }
  auto* source = physicalBehaviour ? physicalBehaviour->GetComponent<engine::AudioSource>() : nullptr;
  if (!source) return;
  if (detonationParticles) detonationParticles->gameObject()->SetActive(true);
  if (detonationSound) source->PlayOneShot(detonationSound);
  engine::Ref<TankBehaviour> self = this;
  engine::Tweens::DelayedCall(detonationTime, [self] {
    if (self) self->BurnOut();
  });
  // With the defaults of 0 and 3 seconds, the burn-out comes at once and the engine dies three
  // seconds later.
  engine::Tweens::DelayedCall(timeToBreakEngine, [self] {
    if (self && self->carBehaviour) self->carBehaviour->BreakEngine();
  });
}

// Nineteen tanks in twenty lose their turret.
void TankBehaviour::BurnOut() {
  if (interiorExplosion) interiorExplosion->SetActive(true);
  if (detonationParticles) detonationParticles->Stop();
  Disarm();
  // A tank that keeps its turret has still burnt inside and lost its gun, since those steps come
  // first.
  if (engine::Random::value() > 0.95f) return;
  // Torn rather than just removed, so that the turret hears it and leaves the wreck.
  if (turretJoint) turretJoint->Break();
  if (turretParticles) turretParticles->Play();
  if (turretRigidbody) turretRigidbody->AddForce(turretRigidbody->transform()->up() * turretThrowForce);
  if (turretSparksParticle) turretSparksParticle->SetActive(true);
}

}  // namespace game
