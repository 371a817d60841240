/*
 * Holds a shared list of logic sockets and, late in each frame, stabilizes each live one before
 * flushing the work they deferred. The list is static, so it outlives any one manager and is
 * emptied on a runtime reset.
 */
#include "game/items/devices/SocketStabilizerManager.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "game/items/devices/DataCableDisplay.h"
#include "game/items/devices/LogicSocket.h"

namespace game {

namespace {
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { SocketStabilizerManager::activeSockets().clear(); }, true);
}  // namespace

std::vector<engine::Ref<LogicSocket>>& SocketStabilizerManager::activeSockets() {
  // A function-local static is built on first use, so it is ready whatever order static
  // initialization runs in.
  static std::vector<engine::Ref<LogicSocket>> list;
  return list;
}

void SocketStabilizerManager::Register(LogicSocket* follower) {
  if (!follower) return;
  activeSockets().push_back(follower);
  if (DataCableDisplay::Shown()) follower->gameObject()->SetActive(true);
}

void SocketStabilizerManager::Unregister(LogicSocket* follower) {
  auto& list = activeSockets();
  // Entries whose socket is already gone are dropped along with the one asked for.
  std::erase_if(list, [&](const engine::Ref<LogicSocket>& s) { return !s || s.get() == follower; });
}

void SocketStabilizerManager::SetSocketsVisible(bool visible) {
  for (auto& socket : activeSockets())
    if (socket) socket->gameObject()->SetActive(visible);
}

void SocketStabilizerManager::LateUpdate() {
  for (auto& socket : activeSockets())
    if (socket) socket->Stabilize();
  LogicSocket::FlushDeferred();
}

}  // namespace game
