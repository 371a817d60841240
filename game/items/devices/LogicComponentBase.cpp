/*
 * Builds sockets on a host object and keeps the registry by which they are found and refreshed.
 * AddSocket clones a template, places it, gives it a unique port key through Setup, lists it and
 * hands its transform to the scale fix. During static initialisation the file also fills the
 * LogicPorts hooks, so core code can make sockets and send Bool values through them. Keys without
 * a given name come from per-direction counters, so they depend on the order in which sockets are
 * added.
 */
#include "game/items/devices/LogicComponentBase.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <utility>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "game/core/GlobalVars.h"
#include "game/core/LocalScaleFix.h"
#include "game/core/LogicPorts.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/devices/LogicSocket.h"

namespace game {

namespace {
// An empty string counts as blank too, since all_of holds for an empty range.
bool IsBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

engine::Ref<LogicSocket> AddBoolOutput(LogicComponentBase& host, float scaleFactor) {
  return host.AddSocket({0, 0, 0}, LogicSocketType::Bool, SocketDirection::Output, scaleFactor);
}

// The number is read from the socket, which keeps none after a value of the wrong type.
void AddNumberInput(LogicComponentBase& host, float scaleFactor, std::function<void(float)> onNumber) {
  LogicSocket* input = host.AddSocket({0, 0, 0}, LogicSocketType::Number, SocketDirection::Input, scaleFactor);
  if (!input) return;
  // The listener holds a Ref rather than the raw pointer, so it can test that the socket still
  // exists before reading it.
  engine::Ref<LogicSocket> socket = input;
  input->OnValueChanged.Add([socket, onNumber = std::move(onNumber)](const LogicValuePtr&) {
    if (!socket) return;
    // On a wrong type the event still carries a default value, but the socket's own value is
    // empty. Reading the socket therefore keeps onNumber from being called with a 0 that nobody
    // sent.
    if (auto* number = dynamic_cast<const NumberValue*>(socket->CurrentValue.get())) onNumber(number->Value);
  });
}

void SendBool(LogicSocket& output, bool state) { output.TransmitValue(std::make_shared<BoolValue>(state)); }

// Core items reach their sockets through its hooks.
[[maybe_unused]] const bool kLogicPortsFilled = [] {
  LogicPorts::AddBoolOutput() = AddBoolOutput;
  LogicPorts::AddNumberInput() = AddNumberInput;
  LogicPorts::SendBool() = SendBool;
  return true;
}();
}  // namespace

LogicSocket* LogicComponentBase::AddSocket(engine::Vec3 localPosition, LogicSocketType type,
                                           SocketDirection direction, float scaleFactor, bool invertText,
                                           const std::string& portKey) {
  GlobalVars* vars = GlobalVars::Instance();
  engine::GameObject* prefab = nullptr;
  // Every type other than Number uses the Bool template.
  if (vars) prefab = (type == LogicSocketType::Number ? vars->numberSocketPrefab : vars->boolSocketPrefab).get();
  if (!prefab) return nullptr;
  engine::GameObject* go = engine::Instantiate(prefab, transform(), false);
  if (!go) return nullptr;
  auto* socket = go->GetComponent<LogicSocket>();
  if (!socket) {
    // A template without a socket would otherwise hang on the host as a stray child.
    engine::Object::DestroyImmediate(go);
    return nullptr;
  }
  go->transform()->SetLocalPosition({localPosition.x, localPosition.y, kSocketDepth});
  go->transform()->SetLocalScale({scaleFactor, scaleFactor, scaleFactor});
  // Setup runs after the scale is set because it records that scale as the socket's resting size.
  // The key is claimed only here, so a failed template lookup uses up neither a key nor a counter.
  socket->Setup(type, direction, physicalBehaviour.get(), invertText, EnsureUniquePortKey(portKey, direction));
  sockets.push_back(socket);
  KeepUnmirrored(go->transform());
  return socket;
}

// Runs for each new socket, but the search or creation happens only until scaleFix is set. The
// flip handler is added together with a newly created component, so further sockets do not
// subscribe it again.
void LogicComponentBase::KeepUnmirrored(engine::Transform* socket) {
  if (!scaleFix) scaleFix = GetComponent<LocalScaleFix>();
  if (!scaleFix) {
    scaleFix = gameObject()->AddComponent<LocalScaleFix>();
    if (physicalBehaviour) physicalBehaviour->onFlip.AddPersistent(scaleFix.get(), "Fix");
    scaleFix->Fix();
  }
  scaleFix->objectsToFixLocalScale.push_back(socket);
}

// Blank keys are numbered by direction: two unnamed outputs become OUT1 and OUT2. A key already
// taken gets the first free suffix from 2 up, so a second "A" becomes "A#2" and a third "A#3".
std::string LogicComponentBase::EnsureUniquePortKey(const std::string& key, SocketDirection dir) {
  std::string result = key;
  if (IsBlank(key))
    result = dir == SocketDirection::Output ? "OUT" + std::to_string(++outCounter) : "IN" + std::to_string(++inCounter);
  // insert both tests and reserves the key; its second member is false when the key was already
  // present.
  if (portKeys.insert(result).second) return result;
  for (int n = 2;; ++n) {
    std::string candidate = result + "#" + std::to_string(n);
    if (portKeys.insert(candidate).second) return candidate;
  }
}

void LogicComponentBase::ForceRefreshAllSockets() {
  // Works on a copy because a refresh runs listeners, and one that adds a socket would invalidate
  // the iteration over the member list.
  std::vector<engine::Ref<LogicSocket>> all = sockets;
  for (auto& socket : all)
    if (socket) socket->ForceRefresh();
}

void LogicComponentBase::Reflect(engine::ComponentType& t) {
  t.Op("ForceRefreshAllSockets", &LogicComponentBase::ForceRefreshAllSockets);
}

LogicSocket* LogicComponentBase::GetSocketByPortKey(const std::string& key) const {
  // Entries of destroyed sockets can remain in the list, hence the test before the key is read.
  for (const auto& socket : sockets)
    if (socket && socket->portKey == key) return socket.get();
  return nullptr;
}

}  // namespace game
