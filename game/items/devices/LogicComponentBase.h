#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "game/core/LocalScaleFix.h"
#include "game/items/devices/ILogicValue.h"

namespace game {

class LogicSocket;
class PhysicalBehaviour;

// The socket host of a logic-capable object: makes its sockets from the scene's socket
// templates and keys them so that a respawned object gets the same keys again.
class LogicComponentBase : public engine::Behaviour {
 public:
  // Sockets sit in front of their host's sprite.
  static constexpr float kSocketDepth = -5.0f;

  std::vector<engine::Ref<LogicSocket>> sockets;
  std::set<std::string> portKeys;
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  // Keeps the sockets' labels readable on a mirrored host; found or added with the first socket.
  engine::Ref<LocalScaleFix> scaleFix;
  int32_t inCounter = 0;
  int32_t outCounter = 0;

  // Null when the scene has no template for the type or the template has no socket.
  LogicSocket* AddSocket(engine::Vec3 localPosition, LogicSocketType type, SocketDirection direction,
                         float scaleFactor = 1.0f, bool invertText = false, const std::string& portKey = "");
  std::string EnsureUniquePortKey(const std::string& key, SocketDirection dir);
  LogicSocket* GetSocketByPortKey(const std::string& key) const;
  const std::vector<engine::Ref<LogicSocket>>& GetSockets() const { return sockets; }
  void ForceRefreshAllSockets();

  static void Reflect(engine::ComponentType& t);

 private:
  void KeepUnmirrored(engine::Transform* socket);
};

}  // namespace game
