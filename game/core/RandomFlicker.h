#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

// A light or glow that drops out now and then: on for a random while, off for a short
// random while, in game time.
class RandomFlicker : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;
  float minOffDelay = 0.2f;
  float maxOffDelay = 1.0f;
  float minOffTime = 0.05f;
  float maxOffTime = 0.2f;
  float _timer = 0.0f;
  bool _isOn = true;

  void OnEnable() override;
  void Update() override;
};

}  // namespace game
