/*
 * Turns a placed cable into a link between two sockets and takes the link away with the cable. A
 * cable placed by hand goes straight to OnConnect; a restored one first looks up its sockets in
 * DelayedConnection and then takes the same path. A refused cable shows its reason and is
 * destroyed.
 */
#include "game/items/devices/DataWire.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "game/core/BodyLink.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Utility.h"
#include "game/core/WorldNotificationManager.h"
#include "game/items/devices/LogicComponentBase.h"
#include "game/items/devices/LogicSocket.h"

namespace game {

namespace {
const char* TypeNameOf(LogicSocketType type) {
  switch (type) {
    case LogicSocketType::Bool: return "Bool";
    case LogicSocketType::Number: return "Number";
  }
  return "";
}
}  // namespace

void DataWire::Refuse(const std::string& message) {
  WorldNotificationManager::ShowNotification(Utility::mousePosition(), message);
  Destroy(gameObject());
}

// The null check must come first because the later ones read both sockets. Direction counts: a
// cable begun at an input is refused even when it ends at an output.
std::string DataWire::Refusal(const LogicSocket* first, const LogicSocket* second) {
  if (!first || !second) return "Cannot connect: missing socket.";
  if (first == second) return "Cannot connect: same socket.";
  if (first->socketType != second->socketType)
    return std::string("Socket type ") + TypeNameOf(first->socketType) + " is incompatible with " +
           TypeNameOf(second->socketType) + ".";
  if (!first->IsOutput() || !second->IsInput()) return "Only 'Output' can connect to 'Input'.";
  return {};
}

void DataWire::OnConnect() {
  if (creatingBySave) return;
  LogicSocket* first = firstSocket.get();
  LogicSocket* second = secondSocket.get();
  if (std::string refusal = Refusal(first, second); !refusal.empty()) return Refuse(refusal);
  // An input holds one output, so the newcomer replaces the old link instead of being refused.
  if (second->ConnectedOutput) {
    second->DisconnectOutput();
    engine::Log::Info(second->gameObject()->name + " was already connected, disconnected.");
  }
  first->ConnectTo(second, wireBehaviour);
}

engine::Routine DataWire::DelayedConnection(PhysicalBehaviour* from, PhysicalBehaviour* to, std::string outKey,
                                            std::string inKey) {
  // The cable and both bodies may be destroyed during the wait, so they are held as references and
  // checked again after it.
  engine::Ref<DataWire> self = this;
  engine::Ref<PhysicalBehaviour> source = from;
  engine::Ref<PhysicalBehaviour> target = to;
  co_await engine::wait::SecondsRealtime(kRestoreDelaySeconds);
  if (!self) co_return;
  if (auto* host = source ? source->GetComponent<LogicComponentBase>() : nullptr) {
    self->firstSocket = host->GetSocketByPortKey(outKey);
    LogicSocket* socket = self->firstSocket.get();
    BodyLink* cable = BodyLink::Of(self->wireBehaviour);
    engine::LineRenderer* line = cable ? cable->Line() : nullptr;
    // The restored cable takes its colour at both ends from the output socket; a missing sprite or
    // line only skips this.
    if (socket && socket->spriteRenderer && line) {
      line->SetStartColor(socket->spriteRenderer->color);
      line->SetEndColor(socket->spriteRenderer->color);
    }
  }
  if (auto* host = target ? target->GetComponent<LogicComponentBase>() : nullptr)
    self->secondSocket = host->GetSocketByPortKey(inKey);
  // Must be cleared before OnConnect, which returns at once while it is set. A socket that wasn't
  // found stays null, so the cable is then refused and destroyed.
  self->creatingBySave = false;
  self->OnConnect();
}

void DataWire::OnDestroy() {
  LogicSocket* a = firstSocket.get();
  LogicSocket* b = secondSocket.get();
  // A cable with a missing end, or with two ends of the same kind, carries no link to undo.
  if (!a || !b || a->IsOutput() == b->IsOutput()) return;
  LogicSocket* output = a->IsOutput() ? a : b;
  LogicSocket* input = a->IsOutput() ? b : a;
  // The input may have been given to another output since; that newer link must survive this
  // cable.
  if (input->ConnectedOutput.get() != output) return;
  output->DisconnectInput(input);
  engine::Log::Info("[DataWire] Disconnected " + output->gameObject()->name + " \u2192 " +
                    input->gameObject()->name + " due to wire destruction.");
}

}  // namespace game
