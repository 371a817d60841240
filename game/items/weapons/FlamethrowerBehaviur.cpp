/*
 * Toggles a particle stream with a looping sound, and scales the particles' lifetime by a
 * parameter. Awake stores the lifetime range found on the particle system before Start calls
 * ValidateRange. Each ValidateRange call scales that stored range, not the current one, so
 * repeated calls do not compound.
 */
#include "game/items/weapons/FlamethrowerBehaviur.h"

#include "engine/object/ComponentRegistry.h"

namespace game {

void FlamethrowerBehaviur::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &FlamethrowerBehaviur::Interact);
  t.Op("ValidateRange", &FlamethrowerBehaviur::ValidateRange);
}

void FlamethrowerBehaviur::Awake() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  if (audioSource) audioSource->loop = true;
  if (!_particleSystem) return;
  const engine::MinMaxCurve& life = _particleSystem->main.startLifetime;
  // In the other curve modes both bounds take constantMax, which gives a range of zero width.
  bool range = life.mode == engine::CurveMode::TwoConstants;
  lifetimeMin = range ? life.constantMin : life.constantMax;
  lifetimeMax = life.constantMax;
}

void FlamethrowerBehaviur::Start() { ValidateRange(); }

void FlamethrowerBehaviur::ValidateRange() {
  if (!_particleSystem) return;
  // Without a parameter the lifetime stays as stored. With 0.5, a stored range of 2 to 4 becomes 1
  // to 2.
  float p = parameterBehaviour ? parameterBehaviour->_float : 1.0f;
  _particleSystem->main.startLifetime = engine::MinMaxCurve(p * lifetimeMin, p * lifetimeMax);
}

void FlamethrowerBehaviur::Interact() {
  isToggled = !isToggled;
  if (isToggled) {
    if (_particleSystem) _particleSystem->Play();
    if (audioSource) {
      audioSource->clip = workSound;
      audioSource->Play();
    }
    return;
  }
  if (_particleSystem) _particleSystem->Stop();
  if (audioSource) {
    audioSource->clip = nullptr;
    audioSource->Stop();
  }
}

}  // namespace game
