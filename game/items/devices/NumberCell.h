#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/ParameterBehaviour.h"
#include "game/items/devices/LogicComponentBase.h"
#include "game/items/devices/LogicSocket.h"

namespace game {

// Holds the item's number parameter and sends it whenever it changes; a number arriving
// on its input sets the parameter (within its range).
class NumberCell : public engine::Behaviour {
 public:
  static constexpr float kSocketScale = 0.5f;

  float number = 0;
  engine::Ref<LogicSocket> input;
  engine::Ref<LogicSocket> output;
  engine::Ref<LogicComponentBase> logicBase;
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  engine::Ref<engine::Text> numberText;
  engine::Ref<engine::GameObject> indicator;
  bool isEnabled = true;

  static void Reflect(engine::ComponentType& t);
  // The shortest plain form: 0.5, 12, -3.25.
  static std::string FormatNumber(float value);

  void Start() override;

  void UpdateNumber();
  void OnInputValueChanged(const LogicValuePtr& value);
  void Interact();
};

}  // namespace game
