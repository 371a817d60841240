/*
 * Counts a timer down each frame and toggles the target when it runs out; enabling restarts the
 * cycle in the on state.
 */
#include "game/core/RandomFlicker.h"

#include "engine/base/Random.h"
#include "engine/object/Time.h"

namespace game {

void RandomFlicker::OnEnable() {
  engine::GameObject* go = target.get();
  if (!go) return;
  go->SetActive(true);
  _isOn = true;
  _timer = engine::Random::Range(minOffDelay, maxOffDelay);
}

void RandomFlicker::Update() {
  engine::GameObject* go = target.get();
  if (!go) return;
  _timer -= engine::Time::deltaTime();
  if (_timer > 0) return;
  _isOn = !_isOn;
  go->SetActive(_isOn);
  // Drawn after the toggle, so the range fits the state just entered.
  _timer = _isOn ? engine::Random::Range(minOffDelay, maxOffDelay) : engine::Random::Range(minOffTime, maxOffTime);
}

}  // namespace game
