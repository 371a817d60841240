/*
 * Interact switches the engine's flame, looping sound and push zone, and Update applies the thrust
 * while isEnabled is set. A thruster held by the player gives no thrust, though its flame and
 * sound go on.
 */
#include "game/items/weapons/ThrusterBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/DriveItems.h"

namespace game {

void ThrusterBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &ThrusterBehaviour::Interact); }

void ThrusterBehaviour::Awake() {
  rb = GetComponent<engine::Rigidbody2D>();
  tr = transform();
  audioSource = GetComponent<engine::AudioSource>();
  if (audioSource) audioSource->loop = true;
}

void ThrusterBehaviour::Interact() {
  isEnabled = !isEnabled;
  // The zone flips from its own active state, so it has to start inactive to stay in step with
  // isEnabled.
  if (pushTrigger) pushTrigger->SetActive(!pushTrigger->activeSelf());
  if (isEnabled) {
    if (particle) particle->Play();
    PlayLoop(audioSource.get(), workSound);
  } else {
    if (particle) particle->Stop();
    StopLoop(audioSource.get());
  }
}

void ThrusterBehaviour::Update() {
  if (!isEnabled || !rb || IsHeldByPlayer(gameObject())) return;
  // Scaling the impulse by the frame time makes the push independent of frame rate: a thrust of
  // 100 gives 2 per frame at 0.02 seconds, and 100 over a second.
  rb->AddForce(tr->up() * (ThrustOf(parameters.get()) * engine::Time::deltaTime()), engine::ForceMode2D::Impulse);
}

}  // namespace game
