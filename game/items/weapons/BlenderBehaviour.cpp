/*
 * Flips between running and stopped on each Interact and turns the blade every frame while
 * running. Interact changes the flag first and then calls Show, which copies it to the indicator
 * and the blade trigger. Awake calls Show too, so both match the stored flag from the start.
 */
#include "game/items/weapons/BlenderBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"

namespace game {

void BlenderBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &BlenderBehaviour::Interact); }

void BlenderBehaviour::Awake() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  Show();
}

void BlenderBehaviour::Show() {
  if (indicator) indicator->SetActive(isEnabled);
  if (bladeTrigger) bladeTrigger->SetEnabled(isEnabled);
}

void BlenderBehaviour::Interact() {
  isEnabled = !isEnabled;
  Show();
  if (!audioSource) return;
  if (isEnabled) {
    audioSource->clip = workingSound;
    audioSource->loop = true;
    audioSource->Play();
  } else {
    audioSource->clip = nullptr;
    audioSource->loop = false;
    audioSource->Stop();
  }
}

// About the blade's own vertical axis: it seems to spin in depth.
void BlenderBehaviour::Update() {
  if (!isEnabled || !blade) return;
  // At 720 degrees a second, a frame of 0.02 seconds turns it by 14.4 degrees.
  blade->SetLocalRotation(blade->localRotation() *
                          engine::Quaternion::Euler(0, -bladeSpeed * engine::Time::deltaTime(), 0));
}

}  // namespace game
