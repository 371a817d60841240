#pragma once
#include <vector>

#include "engine/object/Behaviour.h"

namespace game {

class LogicSocket;

// Keeps every logic socket of the scene level however its host turns, and shows or
// hides them all with the data-cable view.
class SocketStabilizerManager : public engine::Behaviour {
 public:
  static std::vector<engine::Ref<LogicSocket>>& activeSockets();

  static void Register(LogicSocket* follower);
  static void Unregister(LogicSocket* follower);
  static void SetSocketsVisible(bool visible);

  void LateUpdate() override;
};

}  // namespace game
