/*
 * Flips a signal on and off in a steady rhythm for as long as the repeater is active. Interact
 * starts or stops the Tick loop, which opens a pulse after each period, and EndPulse closes it
 * tickTime seconds later. Both ends go through Toggle, so the calls must stay paired or the signal
 * would be left inverted.
 */
#include "game/items/devices/RepeaterBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"

namespace game {

void RepeaterBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &RepeaterBehaviour::Interact);
  t.Op("TurnBeepSound", &RepeaterBehaviour::TurnBeepSound);
  t.Op("UpdateBeepSoundState", &RepeaterBehaviour::UpdateBeepSoundState);
}

void RepeaterBehaviour::Start() {
  audioSource = GetComponent<engine::AudioSource>();
  UpdateBeepSoundState();
}

void RepeaterBehaviour::UpdateBeepSoundState() { beepSoundState = storedData && storedData->GetBool(storedDataKey); }

void RepeaterBehaviour::TurnBeepSound() {
  beepSoundState = !beepSoundState;
  if (storedData) storedData->SetBool(storedDataKey, beepSoundState);
}

void RepeaterBehaviour::Interact() {
  isActivated = !isActivated;
  if (isActivated) {
    tickCoroutine = StartCoroutine(Tick());
  } else if (tickCoroutine) {
    StopCoroutine(tickCoroutine);
    tickCoroutine = {};
  }
}

void RepeaterBehaviour::Toggle() {
  if (signalSource) signalSource->TurnSignal(false);
}

engine::Routine RepeaterBehaviour::Tick() {
  for (;;) {
    co_await engine::wait::Seconds(Period());
    Toggle();
    if (audioSource && beepSoundState && tickSound) audioSource->PlayOneShot(tickSound);
    // Not awaited, so the pulse length does not stretch the period: with a period of 2 and a
    // tickTime of 0.3, pulses still begin about 2 seconds apart.
    StartCoroutine(EndPulse());
  }
}

// A routine of its own, so that switching the repeater off still ends a pulse begun.
engine::Routine RepeaterBehaviour::EndPulse() {
  co_await engine::wait::Seconds(tickTime);
  Toggle();
}

void RepeaterBehaviour::Update() {
  if (!isActivated || !rotationElement) return;
  // A shorter period turns the wheel faster: at a speed of 50 and a period of 2 it turns 25
  // degrees a second.
  float degrees = rotationDefaultSpeed / Period() * engine::Time::deltaTime();
  engine::Vec3 e = rotationElement->localEulerAngles();
  rotationElement->SetLocalEulerAngles({e.x, e.y, e.z - degrees});
}

}  // namespace game
