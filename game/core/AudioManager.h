#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

// The scene's audio service: interface and other flat sounds on one source of its own,
// and short-lived positional sound objects for sounds that happen somewhere in the world.
// Volumes and the effects pitch are mixer parameters, set elsewhere.
class AudioManager : public engine::Behaviour {
 public:
  // Spawned sounds sit at this depth, in front of everything the cameras draw.
  static constexpr float kSourceDepth = -17.0f;

  engine::AudioClip::Ptr clickSound;
  // A template whose root carries a positional source and a LocalAudioSource.
  engine::Ref<engine::GameObject> sourcePrefab;
  engine::Ref<engine::AudioSource> audioSource;

  // The registered manager; a later one replaces it.
  static inline AudioManager* instance = nullptr;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void OnDestroy() override;

  // A copy of the source template at (x, y, kSourceDepth) playing `sound` once. A `pitch`
  // of 0 keeps the template's pitch. Null when there is no manager or the copy has no
  // source on its root.
  static engine::AudioSource* SpawnSource(engine::Vec3 position, const engine::AudioClip::Ptr& sound, float pitch,
                                          float minDistance, float volume);
  void PlayClickSound();
  static void PlayOnManager(const engine::AudioClip::Ptr& audioClip);
  // Silences every one-shot still playing on the own source.
  static void StopManagerSound();

 private:
  // The registered manager with its own source, or null after logging who asked.
  static AudioManager* Current(const char* caller);
};

}  // namespace game
