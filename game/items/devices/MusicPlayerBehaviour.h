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
  std::string currentAudioPath;
  std::string currentAudioCode;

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
};

}  // namespace game
