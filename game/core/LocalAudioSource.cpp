/*
 * Destroys the whole object on the first update that finds its source missing or not playing.
 */
#include "game/core/LocalAudioSource.h"

#include "engine/object/GameObject.h"

namespace game {

void LocalAudioSource::Awake() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void LocalAudioSource::Update() {
  if (!audioSource || !audioSource->isPlaying()) Destroy(gameObject());
}

}  // namespace game
