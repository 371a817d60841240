/*
 * Carries values from outputs to inputs and keeps both ends of each link in step. An output lists
 * its inputs and their cables, while each input points back to its source and cable; connecting,
 * disconnecting and destroying must update both sides. TransmitValue calls ReceiveValue on every
 * input, whose listeners may transmit further within the same call. A send that re-enters a busy
 * output goes to a shared list, which FlushDeferred empties later. Link fields are changed before
 * a value is delivered, so listeners see the new wiring.
 */
#include "game/items/devices/LogicSocket.h"

#include <algorithm>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Utility.h"
#include "game/items/devices/SocketStabilizerManager.h"
#include "game/core/BodyLink.h"

namespace game {

namespace {
// Outputs whose loop-back send waits for the next frame.
std::vector<engine::Ref<LogicSocket>>& DeferredSockets() {
  static std::vector<engine::Ref<LogicSocket>> list;
  return list;
}
}  // namespace

// Only an output's value is carried over. Links, cables, listeners and pending sends are left out,
// since the other end of each link knows only the original.
LogicSocket::LogicSocket(const LogicSocket& other)
    : engine::Behaviour(other),
      socketType(other.socketType),
      direction(other.direction),
      portKey(other.portKey),
      spriteRenderer(other.spriteRenderer),
      label(other.label),
      CurrentValue(other.IsOutput() ? other.CurrentValue : nullptr),
      _transform(other._transform),
      startSize(other.startSize),
      physicalParent(other.physicalParent) {}

// Takes over type, key, look and size; this socket's own links, value and listeners stay as they
// are.
LogicSocket& LogicSocket::operator=(const LogicSocket& other) {
  engine::Behaviour::operator=(other);
  socketType = other.socketType;
  direction = other.direction;
  portKey = other.portKey;
  spriteRenderer = other.spriteRenderer;
  label = other.label;
  startSize = other.startSize;
  return *this;
}

void LogicSocket::Reflect(engine::ComponentType& t) { t.Op("ForceRefresh", &LogicSocket::ForceRefresh); }

void LogicSocket::Setup(LogicSocketType type, SocketDirection socketDirection, PhysicalBehaviour* parent,
                        bool invertText, const std::string& portKeyOverride) {
  _transform = transform();
  socketType = type;
  direction = socketDirection;
  // An empty override keeps the key the template already has.
  if (!portKeyOverride.empty()) portKey = portKeyOverride;
  UpdateVisual();
  // Sockets show only in the data-cable view, which switches them on.
  gameObject()->SetActive(false);
  SocketStabilizerManager::Register(this);
  physicalParent = parent;
  // The scale at this moment is the resting size that SetSize multiplies, so the socket must be
  // scaled before Setup.
  engine::Vec3 scale = transform()->localScale();
  startSize = {scale.x, scale.y};
  if (invertText && label) {
    // Mirrors the label to the other side of the socket: a local y of 0.3 becomes -0.3.
    engine::Vec3 p = label->transform()->localPosition();
    label->transform()->SetLocalPosition({p.x, -p.y, 0});
  }
  // Gives an output something to send from the start, so an input connected before the first
  // transmission still gets a value.
  if (IsOutput()) CurrentValue = LogicSystemAPI::GetDefaultValue(socketType);
}

void LogicSocket::DestroyCable(const engine::Ref<WireBehaviour>& wire) {
  if (BodyLink* cable = BodyLink::Of(wire)) Destroy(cable->carrier());
}

// Takes over the cable on success and destroys it when the pair is refused, so the caller need not
// clean up.
void LogicSocket::ConnectTo(LogicSocket* other, const engine::Ref<WireBehaviour>& wire) {
  if (!other || other == this || !IsOutput() || !other->IsInput()) {
    DestroyCable(wire);
    return;
  }
  engine::Ref<LogicSocket> key = other;
  // Joining a linked pair again only swaps the cable: the old one is destroyed unless it is the
  // same, and no value is sent.
  if (other->ConnectedOutput.get() == this) {
    auto old = outputWires.find(key);
    if (old != outputWires.end() && old->second && old->second != wire) DestroyCable(old->second);
    outputWires[key] = wire;
    other->inputWire = wire;
    return;
  }
  // An input has one source, so the former one lets go first. The input's listeners thus see the
  // default value before the new source's value.
  if (other->ConnectedOutput) other->DisconnectOutput();
  if (std::find(ConnectedInputs.begin(), ConnectedInputs.end(), key) != ConnectedInputs.end()) {
    DestroyCable(wire);
    return;
  }
  ConnectedInputs.push_back(key);
  other->ConnectedOutput = this;
  outputWires[key] = wire;
  other->inputWire = wire;
  // The new input catches up at once instead of waiting for the next transmission.
  if (CurrentValue) other->ReceiveValue(CurrentValue);
}

void LogicSocket::DisconnectInput(LogicSocket* input) {
  if (!IsOutput() || !input) return;
  engine::Ref<LogicSocket> key = input;
  auto it = std::find(ConnectedInputs.begin(), ConnectedInputs.end(), key);
  if (it == ConnectedInputs.end()) return;
  ConnectedInputs.erase(it);
  // Cleared before the default value goes out below, so a listener that checks the connection
  // finds the input unwired.
  input->ConnectedOutput = nullptr;
  if (auto wire = outputWires.find(key); wire != outputWires.end()) {
    DestroyCable(wire->second);
    outputWires.erase(wire);
    input->inputWire = nullptr;
  }
  // The default is of the input's own type, so it passes the type check and becomes its current
  // value.
  input->ReceiveValue(LogicSystemAPI::GetDefaultValue(input->socketType));
}

void LogicSocket::DisconnectOutput() {
  if (!IsInput() || !ConnectedOutput) return;
  ConnectedOutput->DisconnectInput(this);
}

// A loop of blocks would push for ever: a send that comes back to an output still busy
// with its own transmission waits for the next frame instead.
void LogicSocket::TransmitValue(const LogicValuePtr& value) {
  if (!IsOutput()) return;
  // True only when a listener further down has led back here during the loop below; sending again
  // now would recurse without end.
  if (transmitting_) {
    Defer(value);
    return;
  }
  CurrentValue = value;
  transmitting_ = true;
  // A listener may connect or disconnect while the value travels: serve the inputs the
  // output had when it started.
  std::vector<engine::Ref<LogicSocket>> inputs = ConnectedInputs;
  for (auto& input : inputs)
    if (input) input->ReceiveValue(value);
  transmitting_ = false;
}

void LogicSocket::Defer(const LogicValuePtr& value) {
  // Updated at once, so a socket connected or refreshed before the flush already gets the newest
  // value.
  CurrentValue = value;
  // A filled deferred_ means the socket is already queued. If 1, 2 and 3 come back before the
  // flush, there is one entry and only 3 is sent.
  if (!deferred_) DeferredSockets().push_back(this);
  // Null stands for nothing pending, so a null value is replaced by the type's default.
  deferred_ = value ? value : LogicSystemAPI::GetDefaultValue(socketType);
}

void LogicSocket::FlushDeferred() {
  std::vector<engine::Ref<LogicSocket>> due;
  // Taking the list away first means that sends deferred during this pass land in a new list and
  // wait for the next flush; a loop therefore advances one round per flush.
  due.swap(DeferredSockets());
  for (auto& ref : due) {
    LogicSocket* socket = ref.get();
    if (!socket || !socket->deferred_) continue;
    LogicValuePtr value = std::move(socket->deferred_);
    // Emptied before transmitting so that a value coming back during this send can queue the
    // socket again.
    socket->deferred_ = nullptr;
    socket->TransmitValue(value);
  }
}

void LogicSocket::ReceiveValue(const LogicValuePtr& value) {
  if (!IsInput()) return;
  if (value && value->Type() == socketType) {
    CurrentValue = value;
    if (!OnValueChanged.Empty()) OnValueChanged.Invoke(value);
    return;
  }
  // A null or wrongly typed value leaves the input without a value, yet listeners still get the
  // default. A Number sent to a Bool input thus reads as the Bool default to them, while
  // CurrentValue shows that nothing valid arrived.
  CurrentValue = nullptr;
  if (!OnValueChanged.Empty()) OnValueChanged.Invoke(LogicSystemAPI::GetDefaultValue(socketType));
}

// An output repeats its last value to all its inputs; an input fetches its source's value again,
// or the default if it has none, and informs only its own listeners.
void LogicSocket::ForceRefresh() {
  if (IsOutput()) {
    TransmitValue(CurrentValue ? CurrentValue : LogicSystemAPI::GetDefaultValue(socketType));
    return;
  }
  if (ConnectedOutput && ConnectedOutput->CurrentValue) ReceiveValue(ConnectedOutput->CurrentValue);
  else ReceiveValue(LogicSystemAPI::GetDefaultValue(socketType));
}

void LogicSocket::AddCommentary(const std::string& commentary) {
  if (label) label->text += " > " + commentary;
}

void LogicSocket::UpdateVisual() {
  if (label) label->text = IsOutput() ? "Output" : "Input";
}

void LogicSocket::SetSize(bool bigger) {
  float k = bigger ? kHoverScale : 1.0f;
  engine::Transform* host = physicalParent ? physicalParent->transform() : transform()->parent();
  float side = static_cast<float>(Utility::GetObjectSideLossy(host));
  // Only x takes the host's side, so the socket keeps its orientation on a mirrored host. With a
  // start size of 0.4 on both axes and a side of -1, hovering aims for x -0.5 and y 0.5.
  engine::Vec3 target{k * startSize.x * side, k * startSize.y, transform()->localScale().z};
  // Unscaled time keeps the hover feedback running at normal speed when game time is slowed or
  // paused.
  engine::Tweens::Scale(transform(), target, kHoverSeconds).SetUpdate(engine::UpdateKind::Unscaled);
}

// Sets the world rotation, so the socket stays upright however its host is turned.
void LogicSocket::Stabilize() { transform()->SetRotation(engine::Quaternion::Euler(0, 0, 0)); }

void LogicSocket::OnDestroy() {
  SocketStabilizerManager::Unregister(this);
  if (IsOutput()) {
    std::vector<engine::Ref<LogicSocket>> inputs;
    // Emptied before any input is told, so a listener that reaches this output finds no inputs
    // left and cannot alter the list being walked.
    inputs.swap(ConnectedInputs);
    for (auto& ref : inputs) {
      LogicSocket* input = ref.get();
      // An input that a listener has meanwhile given another source must keep it and its value.
      if (!input || input->ConnectedOutput.get() != this) continue;
      input->ConnectedOutput = nullptr;
      input->ReceiveValue(LogicSystemAPI::GetDefaultValue(input->socketType));
    }
  } else if (ConnectedOutput) {
    // The source removes this input from its list and destroys the cable it has on record.
    ConnectedOutput->DisconnectInput(this);
  }
  if (inputWire) DestroyCable(inputWire);
  // The loop over the inputs above does not touch cables, so those of an output are destroyed here
  // and each input's reference to its cable is cleared.
  for (auto& [input, wire] : outputWires) {
    if (input && input->ConnectedOutput.get() == this) input->ConnectedOutput = nullptr;
    if (input) input->inputWire = nullptr;
    if (wire) DestroyCable(wire);
  }
  outputWires.clear();
  // Its entry may still be in the shared list; with nothing pending, the flush passes over it.
  deferred_ = nullptr;
}

}  // namespace game
