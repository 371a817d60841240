#pragma once
#include "engine/object/Behaviour.h"
#include "game/items/devices/LogicComponentBase.h"
#include "game/items/devices/LogicSocket.h"

namespace game {

// Applies its one fixed operation to two Number inputs and sends the result at every
// input event. Division by zero sends what float division gives (infinity, not-a-number).
class MathBlock : public engine::Behaviour {
 public:
  enum class OperationType : int32_t { Plus = 0, Minus = 1, Multiply = 2, Divide = 3 };
  static constexpr float kSocketScale = 0.5f;

  engine::Ref<LogicSocket> inputA;
  engine::Ref<LogicSocket> inputB;
  engine::Ref<LogicSocket> output;
  float totalValue = 0;
  float aValue = 0;
  float bValue = 0;
  OperationType operationType = OperationType::Plus;
  engine::Ref<LogicComponentBase> logicBase;

  void Start() override;

  void CalculateValue();
  void OnAValueChanged(const LogicValuePtr& value);
  void OnBValueChanged(const LogicValuePtr& value);
};

}  // namespace game
