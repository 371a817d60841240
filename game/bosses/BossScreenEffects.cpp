/*
 * Drives the strength of two post-processing overrides held in one volume's profile. Take stores
 * the volume only when both are present, so IsSet is the test the setters rely on, and they do
 * nothing without it. Ramp and FadeOut are coroutines that run on unscaled time and write through
 * Set frame by frame.
 */
#include "game/bosses/BossScreenEffects.h"

#include <algorithm>

#include "engine/object/Time.h"
#include "engine/render/VolumeProfile.h"

namespace game {

void BossScreenEffects::Take(engine::Volume* volume) {
  _volume = nullptr;
  if (!volume || !volume->profile()) return;
  engine::VolumeProfile* profile = volume->profile();
  if (!profile->Has<engine::Vignette>() || !profile->Has<engine::ChromaticAberration>()) return;
  _volume = volume;
  // Must follow the assignment above, since Set does nothing until IsSet finds the volume.
  Set(0, 0);
}

engine::Vignette* BossScreenEffects::Vignette() const {
  engine::Volume* v = _volume.get();
  return v ? v->profile()->Get<engine::Vignette>() : nullptr;
}

engine::ChromaticAberration* BossScreenEffects::Aberration() const {
  engine::Volume* v = _volume.get();
  return v ? v->profile()->Get<engine::ChromaticAberration>() : nullptr;
}

void BossScreenEffects::SetActive(bool on) {
  if (!IsSet()) return;
  Vignette()->active = on;
  Aberration()->active = on;
}

void BossScreenEffects::Set(float vignette, float aberration) {
  if (!IsSet()) return;
  Vignette()->intensity.value = vignette;
  Aberration()->intensity.value = aberration;
}

// The handle comes by value, so the coroutine keeps its own copy while suspended. With a top of
// 0.85 and an end of 0.5 the value climbs close to 0.85, then drops to 0.5 in one step.
engine::Routine BossScreenEffects::Ramp(BossScreenEffects effects, float seconds, float vignetteTop, float aberrationTop,
                                        float vignetteEnd, float aberrationEnd) {
  effects.SetActive(true);
  float elapsed = 0;
  while (elapsed < seconds) {
    float t = seconds > 0 ? std::clamp(elapsed / seconds, 0.0f, 1.0f) : 1.0f;
    effects.Set(vignetteTop * t, aberrationTop * t);
    elapsed += engine::Time::unscaledDeltaTime();
    co_await engine::wait::NextFrame();
  }
  effects.Set(vignetteEnd, aberrationEnd);
}

engine::Routine BossScreenEffects::FadeOut(BossScreenEffects effects, float seconds) {
  float elapsed = 0;
  while (elapsed < seconds) {
    // Halfway through, t is 0.5 and halves what earlier frames left, so the fade falls faster than
    // a straight line.
    float t = std::clamp(elapsed / seconds, 0.0f, 1.0f);
    if (effects.IsSet()) {
      float v = effects.Vignette()->intensity.value, a = effects.Aberration()->intensity.value;
      effects.Set(v - v * t, a - a * t);
    }
    elapsed += engine::Time::unscaledDeltaTime();
    co_await engine::wait::NextFrame();
  }
  effects.Set(0, 0);
  effects.SetActive(false);
}

}  // namespace game
