/*
 * Creates two number inputs and one output at start, keeps the latest value of each input, and
 * recomputes and sends the result whenever either one reports. The inputs need not arrive
 * together, because the other side's stored value is used.
 */
#include "game/items/devices/MathBlock.h"

#include "game/items/devices/LogicBlocks.h"

namespace game {

using namespace logicblocks;

void MathBlock::Start() {
  LogicComponentBase* host = logicBase.get();
  inputA = MakeInput(this, host, {-0.3f, 0.3f, 0}, LogicSocketType::Number, kSocketScale, false,
                     &MathBlock::OnAValueChanged);
  inputB = MakeInput(this, host, {-0.3f, -0.3f, 0}, LogicSocketType::Number, kSocketScale, false,
                     &MathBlock::OnBValueChanged);
  output = MakeOutput(host, {0.3f, 0, 0}, LogicSocketType::Number, kSocketScale);
}

// A value that is not a number leaves aValue as it was, yet the result is still computed and sent
// again.
void MathBlock::OnAValueChanged(const LogicValuePtr& value) {
  if (const NumberValue* n = AsNumber(value)) aValue = n->Value;
  CalculateValue();
}

void MathBlock::OnBValueChanged(const LogicValuePtr& value) {
  if (const NumberValue* n = AsNumber(value)) bValue = n->Value;
  CalculateValue();
}

// An input that has not reported yet counts as its initial 0: with Minus, a first 5 on A sends 5,
// and a later 3 on B sends 2.
void MathBlock::CalculateValue() {
  switch (operationType) {
    case OperationType::Plus: totalValue = aValue + bValue; break;
    case OperationType::Minus: totalValue = aValue - bValue; break;
    case OperationType::Multiply: totalValue = aValue * bValue; break;
    case OperationType::Divide: totalValue = aValue / bValue; break;
  }
  if (output) output->TransmitValue(std::make_shared<NumberValue>(totalValue));
}

}  // namespace game
