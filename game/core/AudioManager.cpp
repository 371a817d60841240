/*
 * Flat sounds share one source on the manager, while a positional sound gets its own copy of a
 * template. The static calls find the manager through Current, which logs the caller's name and
 * returns null when the manager or its source is missing, so without one they only log.
 * PlayClickSound is an instance method and uses its own object's source directly, silently doing
 * nothing if that is gone.
 */
#include "game/core/AudioManager.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/object/Templates.h"

namespace game {

void AudioManager::Reflect(engine::ComponentType& t) { t.Op("PlayClickSound", &AudioManager::PlayClickSound); }

void AudioManager::Awake() {
  instance = this;
  auto* own = GetComponent<engine::AudioSource>();
  if (!own) {
    // Without one every flat sound of the scene would be lost, so the manager brings it.
    own = gameObject()->AddComponent<engine::AudioSource>();
    own->playOnAwake = false;
  }
  audioSource = own;
}

void AudioManager::OnDestroy() {
  // A later manager may already have registered itself, and its entry must survive the end of this
  // one.
  if (instance == this) instance = nullptr;
}

AudioManager* AudioManager::Current(const char* caller) {
  if (!instance) {
    engine::Log::Error(std::string("AudioManager::") + caller + ": no audio manager in the scene");
    return nullptr;
  }
  // Callers use audioSource without a check of their own, so a manager without a source counts as
  // none.
  if (!instance->audioSource) {
    engine::Log::Error(std::string("AudioManager::") + caller + ": the manager has lost its audio source");
    return nullptr;
  }
  return instance;
}

engine::AudioSource* AudioManager::SpawnSource(engine::Vec3 position, const engine::AudioClip::Ptr& sound, float pitch,
                                               float minDistance, float volume) {
  AudioManager* manager = Current("SpawnSource");
  if (!manager) return nullptr;
  if (!manager->sourcePrefab) {
    engine::Log::Error("AudioManager::SpawnSource: the manager has no source template");
    return nullptr;
  }
  // The caller's z is dropped: a sound at (3, 4, 9) is spawned at (3, 4, -17).
  engine::GameObject* copy = engine::Instantiate(manager->sourcePrefab.get(), {position.x, position.y, kSourceDepth},
                                                 engine::Quaternion::identity());
  if (!copy) return nullptr;
  auto* source = copy->GetComponent<engine::AudioSource>();
  if (!source) return nullptr;
  if (pitch != 0.0f) source->SetPitch(pitch);
  source->SetMinDistance(minDistance);
  source->PlayOneShot(sound, volume);
  source->dopplerLevel = 0.0f;
  return source;
}

void AudioManager::PlayClickSound() {
  if (audioSource) audioSource->PlayOneShot(clickSound);
}

void AudioManager::PlayOnManager(const engine::AudioClip::Ptr& audioClip) {
  if (AudioManager* manager = Current("PlayOnManager")) manager->audioSource->PlayOneShot(audioClip);
}

void AudioManager::StopManagerSound() {
  if (AudioManager* manager = Current("StopManagerSound")) manager->audioSource->Stop();
}

}  // namespace game
