#pragma once
#include <string>

#include "engine/object/Transform.h"
#include "engine/ui/Text.h"
#include "game/items/devices/LogicComponentBase.h"
#include "game/items/devices/LogicSocket.h"

namespace game {

// What the logic blocks share: sockets made on their host at a template point (or a
// fixed spot) and input events routed to a member of the block.
namespace logicblocks {

engine::Vec3 PointOf(const engine::Ref<engine::Transform>& point, engine::Vec3 fallback = {});

// The Number carried by a value, when it is one.
const NumberValue* AsNumber(const LogicValuePtr& value);

// Nearest whole number, halves to even.
float RoundHalfEven(float value);
// A Number output at the host's origin, none without a host.
LogicSocket* OriginOutput(LogicComponentBase* host, float scale);
void SendNumber(LogicSocket* output, float value);
// A whole number in plain decimal form.
std::string WholeText(float value);
// Shows a hidden text, hides a shown one.
void ToggleShown(engine::Text* text);

template <typename Block>
LogicSocket* MakeInput(Block* block, LogicComponentBase* host, engine::Vec3 at, LogicSocketType type, float scale,
                       bool invertText, void (Block::*handler)(const LogicValuePtr&)) {
  if (!host) return nullptr;
  LogicSocket* socket = host->AddSocket(at, type, SocketDirection::Input, scale, invertText);
  if (!socket) return nullptr;
  engine::Ref<Block> self = block;
  socket->OnValueChanged.Add([self, handler](const LogicValuePtr& v) {
    if (Block* b = self.get()) (b->*handler)(v);
  });
  return socket;
}

inline LogicSocket* MakeOutput(LogicComponentBase* host, engine::Vec3 at, LogicSocketType type, float scale,
                               bool invertText = false) {
  return host ? host->AddSocket(at, type, SocketDirection::Output, scale, invertText) : nullptr;
}

}  // namespace logicblocks

}  // namespace game
