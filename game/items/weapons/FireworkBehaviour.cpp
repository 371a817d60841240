/*
 * Launches a firework, pushes it along its own up axis and bursts it on a timer or on contact.
 * Start or Interact leads to Fire, which sets isEnabled and so lets Update apply thrust. Both ways
 * of bursting end in Explosion, where exploded_ lets the first call through.
 */
#include "game/items/weapons/FireworkBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "game/core/AudioManager.h"

namespace game {

void FireworkBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &FireworkBehaviour::Interact);
  t.Op("Fire", &FireworkBehaviour::Fire);
  t.Op("StartExplosionTimer", &FireworkBehaviour::StartExplosionTimer);
  t.Op("Explosion", &FireworkBehaviour::Explosion);
}

void FireworkBehaviour::Start() {
  audioSource = GetComponent<engine::AudioSource>();
  if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody2D>();
  // Comes after the lookups, because Fire plays the whistle only if audioSource has been found.
  if (fireOnStart && !isEnabled) Fire();
}

void FireworkBehaviour::Interact() {
  if (!isEnabled) Fire();
}

void FireworkBehaviour::Fire() {
  isEnabled = true;
  if (launchParticle) launchParticle->Play();
  if (audioSource && whistleClip) audioSource->PlayOneShot(whistleClip);
  // In contact mode no timer is started here, so the flight lasts until something is hit.
  if (!explodeOnCollision) StartExplosionTimer();
}

void FireworkBehaviour::StartExplosionTimer() { StartCoroutine(ExplosionTimer()); }

engine::Routine FireworkBehaviour::ExplosionTimer() {
  co_await engine::wait::Seconds(explosionTime);
  Explosion();
}

void FireworkBehaviour::Update() {
  if (!isEnabled || !_rigidbody) return;
  // Scaling an impulse by frame time makes the push independent of frame rate: a force of 10 adds
  // 0.2 in a frame of 0.02 seconds, or 10 over a second.
  _rigidbody->AddForce(transform()->up() * (static_cast<float>(force) * engine::Time::deltaTime()),
                       engine::ForceMode2D::Impulse);
}

void FireworkBehaviour::OnCollisionEnter2D(const engine::Collision2D&) {
  if (explodeOnCollision) Explosion();
}

// The object goes at the end of the frame; a second call in that frame bursts nothing more.
void FireworkBehaviour::Explosion() {
  if (exploded_) return;
  exploded_ = true;
  // The position is read once, so the particles and the sound share the same spot.
  engine::Vec3 at = transform()->position();
  if (explosionParticle) engine::Instantiate(explosionParticle.get(), at, engine::Quaternion::identity());
  if (explosionClip) AudioManager::SpawnSource(at, explosionClip, 0, 1, 1);
  engine::Object::Destroy(gameObject());
  if (bombBehaviour) bombBehaviour->Explosive();
}

}  // namespace game
