#pragma once
#include <vector>

namespace engine {

class AudioSource;
class AudioListener;

// The enabled sources and listeners of the running scenes. Once a frame, after
// LateUpdate, it hands their positions to the mixer and removes finished one-shot
// objects.
class AudioScene {
 public:
  static void Add(AudioSource* source);
  static void Remove(AudioSource* source);
  // An enabled source got its mixer record, or became a one-shot object.
  static void SlotMade(AudioSource* source);
  static void MarkOneShot(AudioSource* source);
  static void Add(AudioListener* listener);
  static void Remove(AudioListener* listener);
  static AudioListener* listener();
  // The frame hook's work; tests call it between their own renders too.
  static void Sync();

 private:
  static void InstallHook();
};

}  // namespace engine
