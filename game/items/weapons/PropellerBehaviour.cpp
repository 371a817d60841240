/*
 * Interact toggles the propeller and leaves Update in one of three states: running, spinning down
 * or idle. While running, the screw turns and the body is pushed, but a propeller held by the
 * player only turns its screw.
 */
#include "game/items/weapons/PropellerBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "game/items/weapons/DriveItems.h"

namespace game {

void PropellerBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &PropellerBehaviour::Interact); }

void PropellerBehaviour::Awake() {
  audioSource = GetComponent<engine::AudioSource>();
  if (audioSource) audioSource->loop = true;
}

void PropellerBehaviour::Interact() {
  isEnabled = !isEnabled;
  if (screwTrigger) screwTrigger->SetEnabled(isEnabled);
  if (!isEnabled) {
    isStopping = true;
    // The spin-down starts from full speed: at 500 with a screwStopForce of 100, the screw turns
    // for about five more seconds.
    currentScrewForce = screwRotationForce;
    StopLoop(audioSource.get());
  } else {
    isStopping = false;
    PlayLoop(audioSource.get(), sound);
  }
}

void PropellerBehaviour::Spin(float degrees) {
  if (screw) screw->SetLocalRotation(screw->localRotation() * engine::Quaternion::Euler(0, -degrees, 0));
}

void PropellerBehaviour::Update() {
  float dt = engine::Time::deltaTime();
  if (isEnabled) {
    // Scaling the impulse by the frame time makes the push over a second independent of the frame
    // rate.
    if (_rigidbody && !IsHeldByPlayer(gameObject()))
      _rigidbody->AddForce(transform()->up() * (ThrustOf(parameters.get()) * dt), engine::ForceMode2D::Impulse);
    Spin(screwRotationForce * dt);
    return;
  }
  if (!isStopping) return;
  currentScrewForce -= screwStopForce * dt;
  if (currentScrewForce > 0) Spin(currentScrewForce * dt);
  else isStopping = false;
}

}  // namespace game
