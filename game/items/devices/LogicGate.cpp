/*
 * Evaluates a two-input gate whenever an input delivers a value or the gate type changes. Awake
 * makes the sockets and sends a first result; after that the input handlers store their value,
 * recompute and then update their indicator. The result is pushed to the output socket and to the
 * signal source in the same call. The type is written to the stored data on each change and can be
 * read back by SetLoadedGateType.
 */
#include "game/items/devices/LogicGate.h"

#include <optional>

#include "engine/object/ComponentRegistry.h"
#include "game/items/devices/LogicBlocks.h"

namespace game {

using namespace logicblocks;

void LogicGate::Reflect(engine::ComponentType& t) {
  t.Op("SetAnd", &LogicGate::SetAnd);
  t.Op("SetOr", &LogicGate::SetOr);
  t.Op("SetNot", &LogicGate::SetNot);
  t.Op("SetXor", &LogicGate::SetXor);
  t.Op("SetXnor", &LogicGate::SetXnor);
  t.Op("SetNand", &LogicGate::SetNand);
  t.Op("SetNor", &LogicGate::SetNor);
  t.Op("SetLoadedGateType", &LogicGate::SetLoadedGateType);
}

const char* LogicGate::GateName(GateType type) {
  switch (type) {
    case GateType::AND: return "AND";
    case GateType::OR: return "OR";
    case GateType::NOT: return "NOT";
    case GateType::XOR: return "XOR";
    case GateType::XNOR: return "XNOR";
    case GateType::NAND: return "NAND";
    case GateType::NOR: return "NOR";
  }
  return "";
}

void LogicGate::Awake() {
  LogicComponentBase* host = logicBase.get();
  inputA = MakeInput(this, host, PointOf(inputAPoint), LogicSocketType::Bool, kSocketScale, true,
                     &LogicGate::OnInputAChanged);
  inputB = MakeInput(this, host, PointOf(inputBPoint), LogicSocketType::Bool, kSocketScale, false,
                     &LogicGate::OnInputBChanged);
  output = MakeOutput(host, PointOf(outputPoint), LogicSocketType::Bool, kSocketScale);
  // Must be set before the first calculation, which would otherwise return at once. With nothing
  // wired both inputs count as false, so AND, OR and XOR start with false and NOT, NOR, XNOR and
  // NAND with true.
  isLoadedSockets = true;
  CalculateOutput();
  Store();
}

void LogicGate::Store() {
  // The type is stored as its enum number, for example 5 for NAND.
  if (storedData) storedData->SetFloat(storedDataKey, static_cast<float>(gateType));
}

void LogicGate::OnInputAChanged(const LogicValuePtr& value) {
  auto* b = dynamic_cast<const BoolValue*>(value.get());
  // A null value or one of another type counts as false.
  aValue = b && b->State;
  CalculateOutput();
  ShowIndicator(leftIndicator.get(), inputA.get(), aValue);
}

void LogicGate::OnInputBChanged(const LogicValuePtr& value) {
  auto* b = dynamic_cast<const BoolValue*>(value.get());
  bValue = b && b->State;
  CalculateOutput();
  ShowIndicator(rightIndicator.get(), inputB.get(), bValue);
}

void LogicGate::ShowIndicator(engine::SpriteRenderer* indicator, LogicSocket* input, bool value) {
  if (!indicator) return;
  // The socket sets or clears its source before it delivers a value, so this already reflects the
  // new wiring when a cable is attached or removed.
  bool wired = input && input->ConnectedOutput;
  indicator->SetEnabled(wired);
  if (!wired) return;
  const std::shared_ptr<engine::Material>& material = value ? greenMaterial : yellowMaterial;
  if (material) indicator->SetSharedMaterial(material);
}

void LogicGate::CalculateOutput() {
  // A type chosen before Awake is kept, labelled and stored, but nothing is sent until the sockets
  // exist.
  if (!isLoadedSockets) return;
  bool a = inputA && inputA->ConnectedOutput && aValue;
  bool b = inputB && inputB->ConnectedOutput && bValue;
  bool result = false;
  switch (gateType) {
    case GateType::AND: result = a && b; break;
    case GateType::OR: result = a || b; break;
    case GateType::NOT:
    // NOT shares the NOR formula: an unwired input is false, so with one cable the result is the
    // inverse of that input, whichever side it is on. With both wired, true on either gives false.
    case GateType::NOR: result = !(a || b); break;
    case GateType::XOR: result = a != b; break;
    case GateType::XNOR: result = a == b; break;
    case GateType::NAND: result = !(a && b); break;
  }
  // Sent even when the result is unchanged, so listeners downstream run on each recalculation.
  if (output) output->TransmitValue(std::make_shared<BoolValue>(result));
  if (signalSource) signalSource->SetPower(result, true);
}

void LogicGate::SetGateType(GateType type) {
  gateType = type;
  CalculateOutput();
  if (modeLabel) modeLabel->text = GateName(type);
  Store();
}

void LogicGate::SetLoadedGateType() {
  if (!storedData) return;
  // The enum's first and last numbers, 0 and 6, are passed as limits. When no number comes back
  // the current type stays; otherwise SetGateType also recomputes, relabels and stores it again.
  if (std::optional<int> stored = storedData->GetWholeNumber(storedDataKey, 0, static_cast<int>(GateType::NOR)))
    SetGateType(static_cast<GateType>(*stored));
}

}  // namespace game
