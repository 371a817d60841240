/*
 * Switches one audio source through the stages of a fight. Start plays the intro or goes straight
 * to the first loop; Update notices when the intro or the transition has run out and starts the
 * loop that follows. The second phase and the death are entered by calls from other code, and a
 * flag for each keeps it from being entered twice.
 */
#include "game/bosses/FightMusicManager.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

namespace game {

void FightMusicManager::Reflect(engine::ComponentType& t) {
  t.Op("PlayIntroMusic", &FightMusicManager::PlayIntroMusic)
      .Op("PlayPhaseOneLoop", &FightMusicManager::PlayPhaseOneLoop)
      .Op("PlayPhaseTwoTransition", &FightMusicManager::PlayPhaseTwoTransition)
      .Op("PlayPhaseTwoLoop", &FightMusicManager::PlayPhaseTwoLoop)
      .Op("PlayDeathMusic", &FightMusicManager::PlayDeathMusic);
}

void FightMusicManager::Play(const engine::AudioClip::Ptr& clip, bool loop) {
  engine::AudioSource* source = audioSource.get();
  if (!source) return;
  source->clip = clip;
  source->loop = loop;
  source->Play();
}

void FightMusicManager::Start() {
  if (introMusic) PlayIntroMusic();
  else PlayPhaseOneLoop();
}

void FightMusicManager::PlayIntroMusic() {
  if (introMusic) Play(introMusic, false);
}

void FightMusicManager::PlayPhaseOneLoop() {
  // An intro that runs out after the second phase began must not bring the first loop back.
  if (isSecondPhase || !phaseOneLoopMusic) return;
  Play(phaseOneLoopMusic, true);
  engine::AudioSource* source = audioSource.get();
  if (!startFadeIn || !source) return;
  // Read before the volume is set to 0, because this is the level the fade climbs back to.
  float volume = source->volume();
  source->SetVolume(0);
  engine::Ref<engine::AudioSource> ref = source;
  engine::Tweens::To<float>([ref] { return ref ? ref->volume() : 0.0f; },
                            [ref](float v) {
                              if (ref) ref->SetVolume(v);
                            },
                            volume, 1.0f, source);
}

void FightMusicManager::Update() {
  engine::AudioSource* source = audioSource.get();
  if (isGamePaused || !source) return;
  // Comparing the clip tells an intro that ended from another clip that ended; isPlaying alone
  // could not.
  if (!isSecondPhase && source->clip == introMusic && !source->isPlaying()) PlayPhaseOneLoop();
  if (isTransitioningToPhaseTwo && source->clip == phaseTwoTransitionMusic && !source->isPlaying()) {
    PlayPhaseTwoLoop();
    isTransitioningToPhaseTwo = false;
  }
}

void FightMusicManager::PlayPhaseTwoTransition() {
  if (isSecondPhase || !phaseTwoTransitionMusic) return;
  // isSecondPhase blocks a repeat call and the first loop; isTransitioningToPhaseTwo lets Update
  // start the second loop once, when this clip has ended.
  isSecondPhase = isTransitioningToPhaseTwo = true;
  engine::AudioSource* source = audioSource.get();
  if (source) source->Stop();
  Play(phaseTwoTransitionMusic, false);
  if (dynamicVolume && source) source->SetVolume(source->volume() * breakdownVolumeMultiplier);
}

// No guard: a second call starts the loop again from its beginning.
void FightMusicManager::PlayPhaseTwoLoop() {
  if (phaseTwoLoopMusic) Play(phaseTwoLoopMusic, true);
}

void FightMusicManager::PlayDeathMusic() {
  if (isBossDead || !deathMusic) return;
  isBossDead = true;
  if (engine::AudioSource* source = audioSource.get()) source->Stop();
  Play(deathMusic, false);
}

bool FightMusicManager::IsPlaying() const {
  engine::AudioSource* source = audioSource.get();
  return source && source->isPlaying();
}

}  // namespace game
