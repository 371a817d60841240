#pragma once
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"
#include "game/items/devices/ILogicValue.h"

namespace game {

class PhysicalBehaviour;

// One typed, directed socket of a logic host. Values are pushed: an output hands each
// transmission to its inputs at once, in the order they were connected. So far the
// set-up, connecting and the transmission path.
class LogicSocket : public engine::Behaviour {
 public:
  LogicSocketType socketType = LogicSocketType::Bool;
  SocketDirection direction = SocketDirection::Input;
  std::string portKey;
  // Outputs only: the inputs fed, in connection order.
  std::vector<engine::Ref<LogicSocket>> ConnectedInputs;
  // Inputs only: the source, or none.
  engine::Ref<LogicSocket> ConnectedOutput;
  // On an output the last value sent; on an input the last value received, none after a
  // value of the wrong type.
  LogicValuePtr CurrentValue;
  engine::Ref<PhysicalBehaviour> physicalParent;
  // Raised on inputs only.
  engine::Event<LogicValuePtr> OnValueChanged;

  bool IsInput() const { return direction == SocketDirection::Input; }
  bool IsOutput() const { return direction == SocketDirection::Output; }

  void Setup(LogicSocketType type, SocketDirection socketDirection, PhysicalBehaviour* parent,
             const std::string& portKeyOverride);
  // Called on an output; false, with nothing linked, when the pair is not output to input.
  bool ConnectTo(LogicSocket* other);
  void TransmitValue(const LogicValuePtr& value);
  void ReceiveValue(const LogicValuePtr& value);
};

}  // namespace game
