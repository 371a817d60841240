/*
 * Runs a two-state timer that drives the intensity of the light on the same object. Awake picks
 * the first state and Update counts it down, swapping states with a fresh random duration. Idle
 * frames ease back to baseIntensity, while flickering ones chase a target redrawn once per
 * flickerInterval.
 */
#include "game/tools/FlickerLight2D.h"

#include <algorithm>

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/render/Light2D.h"

namespace game {

float FlickerLight2D::FlickerDuration() const { return engine::Random::Range(flickerMinDuration, flickerMaxDuration); }
float FlickerLight2D::IdleDuration() const { return engine::Random::Range(idleMinDuration, idleMaxDuration); }

void FlickerLight2D::Awake() {
  light2D = GetComponent<engine::Light2D>();
  targetIntensity = baseIntensity;
  if (light2D) light2D->intensity = baseIntensity;
  if (randomizeStart && engine::Random::value() <= 0.5f) {
    currentState = FlickerState::Idle;
    stateTimer = IdleDuration();
  } else {
    currentState = FlickerState::Flickering;
    stateTimer = FlickerDuration();
  }
  // A random phase keeps lights that start together from changing in step.
  flickerTimer = engine::Random::Range(0.0f, flickerInterval);
}

void FlickerLight2D::Update() {
  if (!light2D) return;
  float dt = engine::Time::deltaTime();
  stateTimer -= dt;
  if (stateTimer <= 0) {
    if (currentState == FlickerState::Idle) {
      currentState = FlickerState::Flickering;
      stateTimer = FlickerDuration();
      flickerTimer = 0;
    } else {
      currentState = FlickerState::Idle;
      stateTimer = IdleDuration();
      // The next flicker restarts its timer at zero, so this target holds until one full interval
      // has passed.
      targetIntensity = baseIntensity;
    }
  }
  float& intensity = light2D->intensity;
  if (currentState == FlickerState::Idle) {
    // Closes a share of the gap: 0.02 s of 0.1 s is 20%. The clamp stops a long frame from
    // overshooting.
    intensity += (baseIntensity - intensity) * std::clamp(dt / smoothTransitionTime, 0.0f, 1.0f);
    return;
  }
  flickerTimer += dt;
  if (flickerTimer >= flickerInterval) {
    targetIntensity = baseIntensity + engine::Random::Range(-flickerIntensityRange, flickerIntensityRange);
    flickerTimer = 0;
  }
  intensity = engine::Mathf::SmoothDamp(intensity, targetIntensity, intensityVelocity, smoothTransitionTime, dt);
}

}  // namespace game
