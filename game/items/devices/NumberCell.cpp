/*
 * Shows a number and passes it on. UpdateNumber is the central step: it copies the parameter into
 * the cell, sends the value and refreshes the text. A number arriving at the input is written to
 * the parameter, not straight to the output.
 */
#include "game/items/devices/NumberCell.h"

#include <cstdio>
#include <string>

#include "engine/object/ComponentRegistry.h"
#include "game/items/devices/LogicBlocks.h"

namespace game {

using namespace logicblocks;

void NumberCell::Reflect(engine::ComponentType& t) {
  t.Op("UpdateNumber", &NumberCell::UpdateNumber);
  t.Op("Interact", &NumberCell::Interact);
}

// Seven significant digits hide float noise: 0.1f prints as 0.1 and 3 as 3, while 12345678 becomes
// 1.234568e+07. The longest result fits the buffer easily.
std::string NumberCell::FormatNumber(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

void NumberCell::Start() {
  LogicComponentBase* host = logicBase.get();
  input = MakeInput(this, host, {-0.3f, 0, 0}, LogicSocketType::Number, kSocketScale, false,
                    &NumberCell::OnInputValueChanged);
  output = MakeOutput(host, {0.3f, 0, 0}, LogicSocketType::Number, kSocketScale);
  // Runs after the output exists, so the starting number is sent as well as shown.
  UpdateNumber();
}

void NumberCell::UpdateNumber() {
  if (parameterBehaviour) number = parameterBehaviour->_float;
  if (output) output->TransmitValue(std::make_shared<NumberValue>(number));
  if (numberText) numberText->text = FormatNumber(number);
}

void NumberCell::OnInputValueChanged(const LogicValuePtr& value) {
  const NumberValue* n = AsNumber(value);
  // Without a parameter there is nowhere to store the input, and it is ignored.
  if (n && parameterBehaviour) parameterBehaviour->SetFloatDirectly(n->Value);
}

// Hides or shows the display only; UpdateNumber does not look at isEnabled, so a hidden cell still
// sends its number.
void NumberCell::Interact() {
  isEnabled = !isEnabled;
  if (numberText) numberText->gameObject()->SetActive(isEnabled);
  if (indicator) indicator->SetActive(isEnabled);
}

}  // namespace game
