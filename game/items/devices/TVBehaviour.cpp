/*
 * Switches a picture, an indicator and a looping sound together, borrowing the audio source of the
 * object's PhysicalBehaviour. Start prepares the clip and loop that Interact later plays.
 */
#include "game/items/devices/TVBehaviour.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"

namespace game {

void TVBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &TVBehaviour::Interact); }

void TVBehaviour::Start() {
  if (!physicalBehaviour) physicalBehaviour = GetComponent<PhysicalBehaviour>();
  engine::AudioSource* source = physicalBehaviour ? physicalBehaviour->audioSource.get() : nullptr;
  if (!source) return;
  source->clip = tvSound;
  source->loop = true;
}

void TVBehaviour::Interact() {
  isEnabled = !isEnabled;
  if (mainImage) mainImage->SetActive(isEnabled);
  if (indicator) indicator->SetActive(isEnabled);
  engine::AudioSource* source = physicalBehaviour ? physicalBehaviour->audioSource.get() : nullptr;
  if (!isEnabled) {
    if (secretImage) secretImage->SetActive(false);
    if (source) source->Stop();
    return;
  }
  if (source && source->clip) source->Play();
  // Rolled anew at each switch-on. A chance of 15 wins on rolls 0 to 15, which is 16 of 101
  // outcomes, and a chance of 0 still wins on a roll of 0.
  int roll = engine::Random::RangeInclusive(0, 100);
  if (secretImage) secretImage->SetActive(chanceToSecret >= roll);
}

}  // namespace game
