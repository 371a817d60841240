#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/ui/Text.h"
#include "game/items/devices/LogicComponentBase.h"
#include "game/items/devices/LogicSocket.h"

namespace game {

// At each activation draws a whole number between its two inputs, both included.
class RandomizerCell : public engine::Behaviour {
 public:
  static constexpr float kSocketScale = 0.4f;

  engine::Ref<engine::Text> display;
  engine::Ref<engine::Transform> inputAPoint;
  engine::Ref<engine::Transform> inputBPoint;
  engine::Ref<engine::Transform> outputPoint;
  engine::Ref<LogicSocket> inputA;
  engine::Ref<LogicSocket> inputB;
  engine::Ref<LogicSocket> output;
  float aValue = 0;
  float bValue = 0;
  engine::Ref<LogicComponentBase> logicBase;

  static void Reflect(engine::ComponentType& t);
  // Nearest whole number, halves to even.
  static float RoundHalfEven(float value);

  void Awake() override;

  void Interact();
  void OnInputAChanged(const LogicValuePtr& value);
  void OnInputBChanged(const LogicValuePtr& value);
  // What a draw of `drawn` (between A and B) sends.
  void Send(float drawn);
};

}  // namespace game
