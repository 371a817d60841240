#include "game/items/devices/LogicSocket.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

void LogicSocket::Setup(LogicSocketType type, SocketDirection socketDirection, PhysicalBehaviour* parent,
                        const std::string& portKeyOverride) {
  socketType = type;
  direction = socketDirection;
  if (!portKeyOverride.empty()) portKey = portKeyOverride;
  physicalParent = parent;
  // Sockets show only in the data-cable view, which switches them on.
  gameObject()->SetActive(false);
  if (IsOutput()) CurrentValue = LogicSystemAPI::GetDefaultValue(socketType);
}

bool LogicSocket::ConnectTo(LogicSocket* other) {
  if (!other || other == this || !IsOutput() || !other->IsInput()) return false;
  auto fed = std::find(ConnectedInputs.begin(), ConnectedInputs.end(), engine::Ref<LogicSocket>(other));
  if (fed != ConnectedInputs.end()) return true;
  ConnectedInputs.push_back(other);
  other->ConnectedOutput = this;
  if (CurrentValue) other->ReceiveValue(CurrentValue);
  return true;
}

void LogicSocket::TransmitValue(const LogicValuePtr& value) {
  if (!IsOutput()) return;
  CurrentValue = value;
  // A listener may connect or disconnect while the value travels: serve the inputs the
  // output had when it started.
  std::vector<engine::Ref<LogicSocket>> inputs = ConnectedInputs;
  for (auto& input : inputs)
    if (input) input->ReceiveValue(value);
}

void LogicSocket::ReceiveValue(const LogicValuePtr& value) {
  if (!IsInput()) return;
  if (value && value->Type() == socketType) {
    CurrentValue = value;
    if (!OnValueChanged.Empty()) OnValueChanged.Invoke(value);
    return;
  }
  CurrentValue = nullptr;
  if (!OnValueChanged.Empty()) OnValueChanged.Invoke(LogicSystemAPI::GetDefaultValue(socketType));
}

}  // namespace game
