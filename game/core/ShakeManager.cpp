/*
 * Shakes the camera rig with two effects whose callers only store settings; the frame callbacks do
 * the moving. Shake starts a countdown that Update turns into random offsets from the position
 * saved in Start. ShakeImpulse records a direction, amplitudes and a start time, from which
 * EvaluateImpulse computes the swing on each LateUpdate. Both requests pass through Allowed first,
 * and the impulse applied last is remembered so that it can be taken off again.
 */
#include "game/core/ShakeManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/base/Quaternion.h"
#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "engine/render/Camera.h"
#include "game/core/Settings.h"
#include "game/core/ViewCamera.h"

namespace game {

namespace {
// The bool exists so that its initializer runs at static initialization and subscribes the
// handler, which clears the static pointer on a runtime reset.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { ShakeManager::Instance = nullptr; }, true);

constexpr engine::Vec3 kViewAxis{0, 0, 1};

// The relative term is always smaller than |v| itself, so only the absolute limit of about 9.4e-38
// decides: 0.001 degrees still counts as a roll.
bool NearlyZero(float v) {
  return std::fabs(v) < std::max(1e-6f * std::fabs(v), 8.0f * std::numeric_limits<float>::min());
}

// Multiplying on the right turns about the transform's own z axis, so a later Roll by the negated
// angle undoes this one.
void Roll(engine::Transform* t, float degrees) {
  t->SetLocalRotation(t->localRotation() * engine::Quaternion::AngleAxis(degrees, kViewAxis));
}
}  // namespace

float ShakeManager::Now() const {
  return useUnscaledTime ? engine::Time::unscaledTime() : engine::Time::time();
}

void ShakeManager::Awake() {
  if (Instance && Instance != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
  if (intensityCurve.length() == 0) intensityCurve = engine::AnimationCurve::EaseInOut(0, 1, 1, 0);
}

void ShakeManager::Start() { originalLocalPosition = transform()->localPosition(); }

void ShakeManager::OnDestroy() {
  // A duplicate destroyed by Awake also gets here and must not clear the pointer to the surviving
  // manager.
  if (Instance == this) Instance = nullptr;
}

bool ShakeManager::Allowed(bool checkDistance, std::optional<engine::Vec2> targetPosition) const {
  if (engine::Time::timeScale() == 0.0f || !Settings::isCameraShakingEnabled) return false;
  if (!checkDistance) return true;
  engine::Camera* camera = ViewCamera::mainCamera.get();
  if (!camera) return false;
  engine::Vec3 own = transform()->position();
  engine::Vec2 source = targetPosition.value_or(engine::Vec2{own.x, own.y});
  engine::Vec3 eye = camera->transform()->position();
  // Only x and y count. With an orthographicSize of 5, a source 10 units from the camera still
  // shakes it and one farther away does not.
  return (source - engine::Vec2{eye.x, eye.y}).magnitude() <= camera->orthographicSize * 2.0f;
}

void ShakeManager::Shake(float intensity, float duration, bool checkDistance,
                         std::optional<engine::Vec2> targetPosition) {
  // An intensity of exactly 0 starts nothing; a negative one passes and keeps the stored
  // intensity.
  if (intensity == 0.0f || !Allowed(checkDistance, targetPosition)) return;
  if (intensity > 0) shakeIntensity = intensity;
  if (duration > 0) shakeDuration = duration;
  // A new shake restarts the countdown instead of adding to the time left.
  currentShakeTime = shakeDuration;
}

void ShakeManager::ShakeImpulse(float amplitude, float angleAmplitudeDeg, bool checkDistance,
                                std::optional<engine::Vec2> targetPosition, float overrideFrequencyHz,
                                float overrideDamping) {
  if (std::isnan(amplitude) || std::isnan(angleAmplitudeDeg)) return;
  if (amplitude <= 0 && NearlyZero(angleAmplitudeDeg)) return;
  if (!Allowed(checkDistance, targetPosition)) return;
  // Accepted overrides stay in the fields, so later calls that pass -1 use them too.
  if (overrideFrequencyHz > 0) impulseFrequencyHz = overrideFrequencyHz;
  if (overrideDamping >= 0 && overrideDamping < 0.999f) impulseDamping = overrideDamping;
  float angle = engine::Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  impulseDir = {std::cos(angle), std::sin(angle)};
  impulseAmpPos = amplitude;
  impulseAmpAng = angleAmplitudeDeg == 0 ? 0.0f : engine::Random::Range(-angleAmplitudeDeg, angleAmplitudeDeg);
  impulseStartTime = Now();
  impulseActive = true;
}

// A damped oscillator, eased in over its first moments so the camera does not jump:
// s = (1 - e^-30t) e^-zwt sin(w sqrt(1 - z^2) t).
ShakeManager::ImpulseSample ShakeManager::EvaluateImpulse() {
  // Without an active impulse the sample is zero, and ApplyImpulse then just removes the previous
  // one.
  if (!impulseActive) return {};
  float t = std::max(Now() - impulseStartTime, 0.0f);
  // Damping stays below 1 so that the square root is positive and the motion keeps swinging.
  float z = std::clamp(impulseDamping, 0.0f, 0.999f);
  float w = std::max(impulseFrequencyHz, 0.01f) * 2.0f * std::numbers::pi_v<float>;
  float envelope = std::exp(-z * w * t);
  float s = (1.0f - std::exp(-30.0f * t)) * envelope * std::sin(w * std::sqrt(1.0f - z * z) * t);
  ImpulseSample sample;
  engine::Vec2 offset = impulseDir * (impulseAmpPos * s);
  // A result that is not finite leaves the sample at zero, so it never reaches the transform.
  if (std::isfinite(offset.x) && std::isfinite(offset.y)) sample.offset = {offset.x, offset.y, 0};
  float angle = s * impulseAmpAng;
  if (std::isfinite(angle)) sample.angle = angle;
  // With the default 6 Hz and damping 0.75 the envelope is e^(-28.3t), which drops below 0.002
  // after about 0.22 seconds. The swing test needs its delay because s is also 0 at the very
  // start.
  if (envelope < kEndEnvelope || (std::fabs(s) < kEndSwing && t > kEndSwingAfter)) {
    impulseActive = false;
    impulseAmpPos = 0;
    impulseAmpAng = 0;
  }
  return sample;
}

void ShakeManager::Update() {
  if (currentShakeTime <= 0 || engine::Time::timeScale() == 0.0f) return;
  currentShakeTime -= engine::Time::deltaTime();
  // Progress runs from 0 to 1: with a duration of 0.5 and 0.1 seconds left it is 0.8. The last
  // frame may overshoot 1, but the reset below replaces its offset.
  float strength = intensityCurve.Evaluate(1.0f - currentShakeTime / shakeDuration);
  float rx = engine::Random::Range(-1.0f, 1.0f);
  float ry = engine::Random::Range(-1.0f, 1.0f);
  transform()->SetLocalPosition(originalLocalPosition +
                                engine::Vec3{strength * rx * shakeIntensity, strength * ry * shakeIntensity, 0});
  if (currentShakeTime <= 0) transform()->SetLocalPosition(originalLocalPosition);
}

// After every update, paused or not: the last frame's impulse comes off before this
// frame's goes on, so the impulse adds to whatever moved the rig meanwhile.
void ShakeManager::LateUpdate() { ApplyImpulse(); }

void ShakeManager::ApplyImpulse() {
  engine::Transform* t = transform();
  if (appliedImpulseOffset.sqrMagnitude() >= 1e-10f) t->SetLocalPosition(t->localPosition() - appliedImpulseOffset);
  if (appliedImpulseAngle != 0.0f) Roll(t, -appliedImpulseAngle);
  ImpulseSample sample = EvaluateImpulse();
  // The length is capped, not each component, so the direction holds: with a limit of 0.75, (3, 4)
  // becomes (0.45, 0.6).
  if (sample.offset.magnitude() > maxImpulseOffset) sample.offset = sample.offset.normalized() * maxImpulseOffset;
  sample.angle = std::clamp(sample.angle, -maxImpulseAngle, maxImpulseAngle);
  t->SetLocalPosition(t->localPosition() + sample.offset);
  if (sample.angle != 0.0f) Roll(t, sample.angle);
  // The values are stored after clamping, since exactly what was added must come off next frame.
  appliedImpulseOffset = sample.offset;
  appliedImpulseAngle = sample.angle;
}

}  // namespace game
