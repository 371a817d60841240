/*
 * Opens a healing zone briefly for each accepted use. Interact checks the cooldown, switches
 * healTrigger on, schedules DisableTrigger and calls Use, which supplies just the particles and
 * sound.
 */
#include "game/items/devices/HealSprayBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"

namespace game {

void HealSprayBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &HealSprayBehaviour::Interact);
  t.Op("Use", &HealSprayBehaviour::Use);
  t.Op("DisableTrigger", &HealSprayBehaviour::DisableTrigger);
}

void HealSprayBehaviour::Start() { EnsureAudioSource(); }

void HealSprayBehaviour::EnsureAudioSource() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void HealSprayBehaviour::Interact() {
  if (engine::Time::time() < nextUseTime) return;
  nextUseTime = engine::Time::time() + cooldown;
  if (healTrigger) healTrigger->SetActive(true);
  // The call is made by name, so the text must match the one registered in Reflect. By default the
  // zone closes after 0.05 s, before the 0.1 s cooldown ends.
  Invoke("DisableTrigger", kTriggerTime);
  Use();
}

void HealSprayBehaviour::Use() {
  if (particleSystem) particleSystem->Play();
  GoSoundEffect();
}

void HealSprayBehaviour::GoSoundEffect() {
  EnsureAudioSource();
  if (audioSource && soundEffect) audioSource->PlayOneShot(soundEffect);
}

void HealSprayBehaviour::DisableTrigger() {
  if (healTrigger) healTrigger->SetActive(false);
}

}  // namespace game
