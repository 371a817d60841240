#pragma once
#include <array>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "game/core/ParameterBehaviour.h"

namespace game {

// A music player that loops one sound file picked from the device (or brought along by
// a saved contraption) at the pitch of its number parameter, its speaker pumping to the
// bass. Switching it off pauses the music; it keeps the loaded sound.
//
// A picked file is copied into the game's music folder and known by its name there; a
// saved scene carries that name and, when the sound is small enough, the sound itself. A
// saved name is only ever looked up inside the music folder, so a shared scene cannot make
// the game read a file of the player's own.
class MusicPlayerBehaviour : public engine::Behaviour {
 public:
  static constexpr int kSpectrumBins = 64;
  // The bass is the mean of the lowest bins.
  static constexpr int kBassBins = 10;

  engine::Ref<engine::GameObject> indicator;
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  engine::Ref<engine::Transform> speakerTransform;
  engine::Ref<engine::GameObject> explosionEffect;
  std::array<float, kSpectrumBins> spectrumData{};
  float bassScaleMultiplier = 5;
  engine::Vec3 initialScale = engine::Vec3::one();
  engine::Ref<engine::AudioSource> audioSource;
  bool isAudioLoaded = false;
  bool isEnabled = false;
  // The loaded file's name inside MusicFolder(), never a path: saved scenes carry it.
  std::string currentAudioPath;
  // Base64 of the loaded sound when it is small enough to travel inside saved scenes.
  std::string currentAudioCode;

  // Where picked sounds are copied, so saves name them without a local path.
  static std::string MusicFolder();

  static void Reflect(engine::ComponentType& t);

  void Interact(bool isJustLoaded);
  void LoadMusic();
  void LoadClipDirectly(const std::string& path, bool play);
  engine::Routine LoadAudioDataDirectly(std::string code, bool play);
  engine::Routine LoadAudioClip(std::string path, bool playImmediately);
  void PlayMusic();
  void SetPitch(float value);
  engine::Routine Explosion();

  void Start() override;
  void Update() override;

 private:
  void SwitchOff();
  void EnsureAudioSource();
  // Copies a picked file into the music folder and loads it from there.
  void AdoptPickedFile(const std::string& picked);
  void KeepSoundForSaves(const std::string& file);
};

}  // namespace game
