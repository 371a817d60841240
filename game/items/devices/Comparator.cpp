/*
 * Holds the last number from each input and sends out the result of comparing them. An input
 * change or a new mode leads to Evaluate, which does nothing until both inputs are wired. The mode
 * is also kept as a number in the stored data, from which SetLoadedCompareMode takes it back.
 */
#include "game/items/devices/Comparator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/object/ComponentRegistry.h"
#include "game/items/devices/LogicBlocks.h"

namespace game {

using namespace logicblocks;

void Comparator::Reflect(engine::ComponentType& t) {
  t.Op("SetGreater", &Comparator::SetGreater);
  t.Op("SetLess", &Comparator::SetLess);
  t.Op("SetEqual", &Comparator::SetEqual);
  t.Op("SetLoadedCompareMode", &Comparator::SetLoadedCompareMode);
}

bool Comparator::NearlyEqual(float a, float b) {
  // Scales with the larger value: near 1000 the tolerance is about 0.001, so 1000 and 1000.0005
  // are equal. The tiny floor is needed for two zeros, since 0 < 0 would call them different.
  float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::denorm_min());
  return std::fabs(b - a) < tolerance;
}

void Comparator::Awake() {
  LogicComponentBase* host = logicBase.get();
  inputA = MakeInput(this, host, PointOf(inputAPoint), LogicSocketType::Number, kSocketScale, false,
                     &Comparator::OnInputAChanged);
  inputB = MakeInput(this, host, PointOf(inputBPoint), LogicSocketType::Number, kSocketScale, false,
                     &Comparator::OnInputBChanged);
  output = MakeOutput(host, PointOf(outputPoint), LogicSocketType::Bool, kSocketScale);
  Evaluate();
  Store();
  // The mode is unchanged here, so this call sets the label and stores the mode without evaluating
  // again.
  SetCompareMode(compareMode);
}

void Comparator::Store() {
  if (storedData) storedData->SetFloat(storedDataKey, static_cast<float>(compareMode));
}

void Comparator::OnInputAChanged(const LogicValuePtr& value) {
  const NumberValue* n = AsNumber(value);
  // A value that is no number, such as the one of a lost link, counts as 0.
  aValue = n ? n->Value : 0;
  Evaluate();
  if (leftIndicator) leftIndicator->SetActive(inputA && inputA->ConnectedOutput);
}

void Comparator::OnInputBChanged(const LogicValuePtr& value) {
  const NumberValue* n = AsNumber(value);
  bValue = n ? n->Value : 0;
  Evaluate();
  if (rightIndicator) rightIndicator->SetActive(inputB && inputB->ConnectedOutput);
}

void Comparator::Evaluate() {
  // Returning before the outputs are touched is what keeps the last result while a wire is
  // missing.
  if (!inputA || !inputA->ConnectedOutput || !inputB || !inputB->ConnectedOutput) return;
  bool result = false;
  switch (compareMode) {
    case CompareMode::Greater: result = aValue > bValue; break;
    case CompareMode::Less: result = aValue < bValue; break;
    case CompareMode::Equal: result = NearlyEqual(aValue, bValue); break;
  }
  if (output) output->TransmitValue(std::make_shared<BoolValue>(result));
  if (signalSource) signalSource->SetPower(result, true);
}

void Comparator::SetCompareMode(CompareMode mode) {
  bool changed = mode != compareMode;
  compareMode = mode;
  if (compareModeLabel) {
    compareModeLabel->text = mode == CompareMode::Greater ? ">" : mode == CompareMode::Less ? "<" : "=";
  }
  // The new mode is already in place, so the result follows it without waiting for an input
  // change.
  if (changed) Evaluate();
  Store();
}

void Comparator::SetLoadedCompareMode() {
  if (!storedData) return;
  // Asks for a whole number from 0 to 2, the range of the enum; an empty answer leaves the mode
  // alone.
  if (std::optional<int> stored = storedData->GetWholeNumber(storedDataKey, 0, static_cast<int>(CompareMode::Equal)))
    SetCompareMode(static_cast<CompareMode>(*stored));
}

}  // namespace game
