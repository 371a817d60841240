/*
 * Runs a timed stun as a coroutine. CallStun passes the request to the registered manager and
 * drops it while a stun is running; StunRoutine then drives the vignette and the beep frame by
 * frame, hands the audio source back and clears the busy flag, which lets the next stun in.
 */
#include "game/core/StunManager.h"

#include "engine/base/Mathf.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "engine/render/VolumeProfile.h"
#include "game/core/AudioManager.h"

namespace game {

namespace {
// The comma expression turns the registration into an initialiser, so the hook is added during
// static initialisation.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { StunManager::Instance = nullptr; }, true);
}  // namespace

// isAlreadyStunned is left at false, so a copy made during a stun can still take one.
StunManager::StunManager(const StunManager& other)
    : engine::Behaviour(other), beepClip(other.beepClip), volume(other.volume) {}

StunManager& StunManager::operator=(const StunManager& other) {
  engine::Behaviour::operator=(other);
  beepClip = other.beepClip;
  volume = other.volume;
  return *this;
}

void StunManager::Awake() {
  Instance = this;
  engine::VolumeProfile* profile = volume ? volume->profile() : nullptr;
  vignette = profile ? profile->Get<engine::Vignette>() : nullptr;
}

void StunManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void StunManager::CallStun(float duration, float vignetteIntensity) {
  StunManager* self = Instance;
  if (!self || self->isAlreadyStunned || !self->isActiveAndEnabled()) return;
  self->isAlreadyStunned = true;
  self->StartCoroutine(self->StunRoutine(duration, vignetteIntensity));
}

void StunManager::SetIntensity(float value) {
  if (vignette) vignette->intensity.Override(value);
}

engine::Routine StunManager::StunRoutine(float duration, float vignetteIntensity) {
  engine::Ref<engine::AudioSource> source;
  if (AudioManager::instance) source = AudioManager::instance->audioSource;
  if (source && beepClip) {
    source->clip = beepClip;
    source->loop = true;
    source->Play();
  }
  float rise = duration * kRiseShare;
  float elapsed = 0.0f;
  // A stun of 2.5 s rises for 0.5 s and falls for 2 s. A duration of 0 skips both loops and so
  // never divides by zero.
  while (elapsed < rise) {
    elapsed += engine::Time::deltaTime();
    SetIntensity(vignetteIntensity * engine::Mathf::Clamp01(elapsed / rise));
    co_await engine::wait::NextFrame();
  }
  float fall = duration - rise;
  elapsed = 0.0f;
  while (elapsed < fall) {
    // Time is added before use, so the final pass clamps to 1 and leaves the vignette at 0.
    elapsed += engine::Time::deltaTime();
    float left = 1.0f - engine::Mathf::Clamp01(elapsed / fall);
    SetIntensity(vignetteIntensity * left);
    if (source) source->SetVolume(left);
    co_await engine::wait::NextFrame();
  }
  if (source) {
    source->Stop();
    source->clip = nullptr;
    // The fade has brought the shared source down to 0, and the next sound needs it at full
    // volume.
    source->SetVolume(1.0f);
  }
  isAlreadyStunned = false;
}

}  // namespace game
