/*
 * Switches a lamp's light object on and off and keeps bulb colour, working sound and flicker in
 * step with it. The light object's active flag is the one record of being lit, which isLit reads.
 * Interact toggles it, while Break turns it off and sets isBroken, after which Interact does
 * nothing. Flicker runs as a coroutine whose handle is kept so that switching off or breaking can
 * stop it.
 */
#include "game/items/devices/LampBehaviour.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

void LampBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &LampBehaviour::Interact);
  t.Op("Break", &LampBehaviour::Break);
  t.Op("UpdateIntensity", &LampBehaviour::UpdateIntensity);
  t.Op("UpdateColor", &LampBehaviour::UpdateColor);
}

void LampBehaviour::Start() {
  if (!physicalBehaviour) physicalBehaviour = GetComponent<PhysicalBehaviour>();
  audioSource = GetComponent<engine::AudioSource>();
  if (hasSound && audioSource) {
    audioSource->clip = workingSound;
    audioSource->loop = true;
    // A lamp that begins lit gets no Interact call, so its loop is started here.
    if (isLit() && workingSound) audioSource->Play();
  }
  UpdateIntensity();
}

void LampBehaviour::UpdateIntensity() {
  if (_parameterBehaviour && _lightComponent) _lightComponent->intensity = _parameterBehaviour->_float;
}

// A pale tint of the chosen colour: the same hue at two fifths of its saturation.
void LampBehaviour::UpdateColor() {
  // An unlit bulb keeps its white; Interact calls this again on switching on, which picks up the
  // current colour.
  if (!isLit() || !_parameterBehaviour || !_spriteRenderer) return;
  float h = 0, s = 0, v = 0;
  engine::Color::RGBToHSV(_parameterBehaviour->_color, h, s, v);
  // Pure red has saturation 1, which becomes 0.4 and gives (1, 0.6, 0.6).
  _spriteRenderer->color = engine::Color::HSVToRGB(h, s * 0.4f, v).WithAlpha(1);
}

void LampBehaviour::StopFlicker() {
  if (_flickerCoroutine) StopCoroutine(_flickerCoroutine);
  _flickerCoroutine = {};
}

void LampBehaviour::Interact() {
  if (isBroken || !_light) return;
  bool lit = !_light->activeSelf();
  _light->SetActive(lit);
  if (_spriteRenderer) {
    if (lit) UpdateColor();
    else _spriteRenderer->color = engine::Color::white();
    // The body's saved colour follows the bulb, so it does not hold the tint of the previous
    // state.
    if (physicalBehaviour) physicalBehaviour->savedColor = _spriteRenderer->color;
  }
  if (hasSound && audioSource) {
    if (lit && workingSound) audioSource->Play();
    else if (!lit) audioSource->Stop();
  }
  if (!lit) StopFlicker();
  else if (randomFlickerEnabled) {
    // Stopping first ensures that two flickers never drive the same intensity.
    StopFlicker();
    _flickerCoroutine = StartCoroutine(RandomFlicker());
  }
  if (turnSound && audioSource) audioSource->PlayOneShot(turnSound);
}

void LampBehaviour::Break() {
  isBroken = true;
  if (_light) _light->SetActive(false);
  if (hasSound && audioSource) audioSource->Stop();
  StopFlicker();
}

engine::Routine LampBehaviour::Fade(float from, float to, float seconds) {
  // Going from 2 to 0 over 0.5 s, the intensity is 1 at t = 0.25. Zero seconds skips the loop and
  // so the division.
  for (float t = 0; t < seconds; t += engine::Time::deltaTime()) {
    if (_lightComponent) _lightComponent->intensity = from + (to - from) * (t / seconds);
    co_await engine::wait::NextFrame();
  }
  // The loop ends without reaching the target exactly, so it is set here.
  if (_lightComponent) _lightComponent->intensity = to;
}

engine::Routine LampBehaviour::RandomFlicker() {
  while (randomFlickerEnabled && !isBroken) {
    co_await engine::wait::Seconds(engine::Random::Range(flickerInterval.x, flickerInterval.y));
    // An unlit lamp goes back to waiting rather than ending the routine.
    if (isBroken || !isLit() || !_lightComponent) continue;
    // Read anew before each burst, so a changed intensity parameter is what the fades return to.
    _originalIntensity = _lightComponent->intensity;
    int n = engine::Random::RangeInclusive(static_cast<int>(flickerCountRange.x), static_cast<int>(flickerCountRange.y));
    for (int i = 0; i < n; ++i) {
      // One length serves both halves of a dip, so f = 0.3 makes it last about 0.6 s.
      float f = engine::Random::Range(fadeDurationRange.x, fadeDurationRange.y);
      co_await Fade(_originalIntensity, 0, f);
      co_await Fade(0, _originalIntensity, f);
    }
  }
}

}  // namespace game
