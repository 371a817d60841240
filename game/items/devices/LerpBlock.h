#pragma once
#include <cmath>

#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "game/core/ParameterBehaviour.h"
#include "game/items/devices/LogicComponentBase.h"
#include "game/items/devices/LogicSocket.h"

namespace game {

// Moves its output from the From value toward the To value over the Time while it is on,
// and back toward From while it is off. Steps on the way are multiples of 0.01; the last
// one is the exact target.
class LerpBlock : public engine::Behaviour {
 public:
  enum class HoldMode : int32_t { HoldAtTarget = 0, HoldAtSource = 1 };
  static constexpr float kValueSocketScale = 0.35f;
  static constexpr float kTimeSocketScale = 0.25f;
  static constexpr float kCloseness = 1e-4f;
  static constexpr float kSendThreshold = 1e-5f;

  engine::Ref<LogicComponentBase> logicBase;
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  engine::Ref<engine::Transform> aPoint;
  engine::Ref<engine::Transform> tPoint;
  engine::Ref<engine::Transform> bPoint;
  engine::Ref<engine::Transform> outPoint;
  float defaultDuration = 0.5f;
  float minDuration = 0.01f;
  bool snapWhenTinyDelta = true;
  float tinyDelta = 1e-4f;
  engine::Ref<engine::Transform> fillBar;
  float minFillX = 0;
  float maxFillX = 1;
  bool isEnabled = false;
  HoldMode offMode = HoldMode::HoldAtSource;
  engine::Ref<LogicSocket> inputA;
  engine::Ref<LogicSocket> inputT;
  engine::Ref<LogicSocket> inputB;
  engine::Ref<LogicSocket> output;
  float aValue = 0;
  float bValue = 1;
  float current = 0;
  float lastSent = 0;
  bool interpolating = false;
  float startValue = 0;
  float targetValue = 0;
  float duration = 0;
  float startTime = 0;

  static void Reflect(engine::ComponentType& t);
  static bool Nearly(float a, float b) { return std::abs(a - b) <= kCloseness; }

  void Start() override;
  void Update() override;

  void Interact();
  void SetEnabled(bool value);
  void SetA(float value) { OnAChanged(std::make_shared<NumberValue>(value)); }
  void SetB(float value) { OnBChanged(std::make_shared<NumberValue>(value)); }
  void SetT(float seconds) { OnTChanged(std::make_shared<NumberValue>(seconds)); }
  void SetDefaultDuration();
  void OnAChanged(const LogicValuePtr& value);
  void OnBChanged(const LogicValuePtr& value);
  void OnTChanged(const LogicValuePtr& value);
  void RestartTowards(float target);
  void SnapTo(float value);
  void Push(float value);
  float GetEffectiveDuration(const LogicValuePtr& incoming) const;
  void UpdateFillVisual();

 private:
  // The per-frame step runs only while a move is in progress.
  bool stepping_ = false;
};

}  // namespace game
