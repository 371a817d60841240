#pragma once
#include <optional>

#include "engine/anim/AnimationCurve.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"

namespace game {

// Camera shake on the camera rig: a timed random shake along a strength curve, and a
// damped impulse (offset and roll) that plays out in real time. Both are silent while
// the game is paused or the player has turned camera shake off.
class ShakeManager : public engine::Behaviour {
 public:
  // An impulse ends once its envelope or its late swing is below these.
  static constexpr float kEndEnvelope = 0.002f;
  static constexpr float kEndSwing = 0.0005f;
  static constexpr float kEndSwingAfter = 0.25f;

  float shakeDuration = 0.5f;
  float shakeIntensity = 0.5f;
  // Strength over the shake's progress 0..1; an empty curve eases from 1 down to 0.
  engine::AnimationCurve intensityCurve;
  engine::Vec3 originalLocalPosition;
  float currentShakeTime = 0.0f;
  bool useUnscaledTime = true;
  float impulseFrequencyHz = 6.0f;
  float impulseDamping = 0.75f;
  float maxImpulseOffset = 0.75f;
  float maxImpulseAngle = 5.0f;
  bool impulseActive = false;
  float impulseStartTime = 0.0f;
  float impulseAmpPos = 0.0f;
  float impulseAmpAng = 0.0f;
  engine::Vec2 impulseDir;
  engine::Vec3 appliedImpulseOffset;
  float appliedImpulseAngle = 0.0f;

  static inline ShakeManager* Instance = nullptr;

  // Real time when useUnscaledTime, else game time.
  float Now() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // An intensity or duration of 0 or less replays the last one.
  void Shake(float intensity, float duration, bool checkDistance,
             std::optional<engine::Vec2> targetPosition = std::nullopt);
  // -1 for either override keeps the stored frequency or damping.
  void ShakeImpulse(float amplitude, float angleAmplitudeDeg, bool checkDistance,
                    std::optional<engine::Vec2> targetPosition = std::nullopt, float overrideFrequencyHz = -1.0f,
                    float overrideDamping = -1.0f);

  struct ImpulseSample {
    engine::Vec3 offset;
    float angle = 0.0f;
  };
  // The impulse at Now(); ends it once it has died away.
  ImpulseSample EvaluateImpulse();

 private:
  bool Allowed(bool checkDistance, std::optional<engine::Vec2> targetPosition) const;
  void ApplyImpulse();
};

}  // namespace game
