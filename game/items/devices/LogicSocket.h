#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/items/devices/ILogicValue.h"

namespace game {

class PhysicalBehaviour;
class WireBehaviour;

// One typed, directed socket of a logic host. Values are pushed: an output hands each
// transmission to its inputs at once, in the order they were connected, and every
// listener downstream recomputes inside the same call. An input has at most one source;
// losing it always delivers the type's default value.
class LogicSocket : public engine::Behaviour {
 public:
  // The hover feedback of the cable tool grows a socket by this much.
  static constexpr float kHoverScale = 1.25f;
  static constexpr float kHoverSeconds = 0.1f;

  LogicSocketType socketType = LogicSocketType::Bool;
  SocketDirection direction = SocketDirection::Input;
  std::string portKey;
  // Its colour is given to the data cables that start here.
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::Text> label;
  // Outputs only: the inputs fed, in connection order.
  std::vector<engine::Ref<LogicSocket>> ConnectedInputs;
  // Inputs only: the source, or none.
  engine::Ref<LogicSocket> ConnectedOutput;
  // On an output the last value sent; on an input the last value received, none after a
  // value of the wrong type and before any value arrived.
  LogicValuePtr CurrentValue;
  engine::Ref<engine::Transform> _transform;
  engine::Vec2 startSize{1, 1};
  // Outputs only: the cable of each fed input.
  std::map<engine::Ref<LogicSocket>, engine::Ref<WireBehaviour>> outputWires;
  // Inputs only: the cable from the source.
  engine::Ref<WireBehaviour> inputWire;
  engine::Ref<PhysicalBehaviour> physicalParent;
  // Raised on inputs only.
  engine::Event<LogicValuePtr> OnValueChanged;

  LogicSocket() = default;
  // A copy is a fresh, unlinked socket: links belong to the sockets they were made with.
  LogicSocket(const LogicSocket& other);
  LogicSocket& operator=(const LogicSocket& other);

  static void Reflect(engine::ComponentType& t);

  const std::string& PortKey() const { return portKey; }
  LogicSocketType SocketType() const { return socketType; }
  SocketDirection Direction() const { return direction; }
  bool IsInput() const { return direction == SocketDirection::Input; }
  bool IsOutput() const { return direction == SocketDirection::Output; }
  bool IsConnected() const { return IsInput() ? static_cast<bool>(ConnectedOutput) : !ConnectedInputs.empty(); }

  void Setup(LogicSocketType type, SocketDirection socketDirection, PhysicalBehaviour* parent, bool invertText,
             const std::string& portKeyOverride);
  // Called on an output. An invalid pair removes the cable.
  void ConnectTo(LogicSocket* other, const engine::Ref<WireBehaviour>& wire);
  void DisconnectInput(LogicSocket* input);
  // Called on an input: its source lets it go.
  void DisconnectOutput();
  void TransmitValue(const LogicValuePtr& value);
  void ReceiveValue(const LogicValuePtr& value);
  void ForceRefresh();
  void AddCommentary(const std::string& commentary);
  void UpdateVisual();
  void SetSize(bool bigger);
  void Stabilize();

  void OnDestroy() override;

  // Sends that came back round a loop of blocks while their output was still
  // transmitting; each output sends its latest such value once per frame.
  static void FlushDeferred();

 private:
  static void DestroyCable(const engine::Ref<WireBehaviour>& wire);
  void Defer(const LogicValuePtr& value);

  bool transmitting_ = false;
  LogicValuePtr deferred_;
};

}  // namespace game
