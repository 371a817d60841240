#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"

namespace game {

// The music of a boss fight on one source: an intro, a looping first phase, a
// transition into the second phase, a looping second phase and the death music.
class FightMusicManager : public engine::Behaviour {
 public:
  engine::Ref<engine::AudioSource> audioSource;
  engine::AudioClip::Ptr introMusic, phaseOneLoopMusic, phaseTwoTransitionMusic, phaseTwoLoopMusic, deathMusic;
  bool startFadeIn = false;
  bool dynamicVolume = false;
  float breakdownVolumeMultiplier = 0;
  bool isSecondPhase = false;
  bool isBossDead = false;
  bool isTransitioningToPhaseTwo = false;
  bool isGamePaused = false;

  static void Reflect(engine::ComponentType& t);

  void PlayIntroMusic();
  void PlayPhaseOneLoop();
  void PlayPhaseTwoTransition();
  void PlayPhaseTwoLoop();
  void PlayDeathMusic();
  bool IsPlaying() const;
  // The transition's length in seconds; 0 without one.
  float TransitionLength() const { return phaseTwoTransitionMusic ? phaseTwoTransitionMusic->length() : 0.0f; }

  void Start() override;
  void Update() override;
  // A clip stopped by a pause is not taken for finished.
  void OnApplicationPause(bool paused) override { isGamePaused = paused; }
  void OnApplicationFocus(bool focused) override { isGamePaused = !focused; }

 private:
  void Play(const engine::AudioClip::Ptr& clip, bool loop);
};

}  // namespace game
