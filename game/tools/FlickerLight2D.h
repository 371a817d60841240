#pragma once
#include "engine/render/Light2D.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"


namespace game {

// A 2D light that alternates between calm periods at its base intensity and periods of
// flickering around it.
class FlickerLight2D : public engine::Behaviour {
 public:
  enum class FlickerState { Flickering = 0, Idle = 1 };

  float baseIntensity = 1;
  float flickerIntensityRange = 0.2f;
  float flickerInterval = 0.1f;
  float smoothTransitionTime = 0.1f;
  float flickerMinDuration = 1, flickerMaxDuration = 3;
  float idleMinDuration = 2, idleMaxDuration = 5;
  bool randomizeStart = true;

  engine::Ref<engine::Light2D> light2D;
  float targetIntensity = 0;
  float intensityVelocity = 0;
  float flickerTimer = 0;
  float stateTimer = 0;
  FlickerState currentState = FlickerState::Flickering;

  void Awake() override;
  void Update() override;

 private:
  float FlickerDuration() const;
  float IdleDuration() const;
};

}  // namespace game
