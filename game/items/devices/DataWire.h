#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "game/items/devices/LogicSocket.h"

namespace game {

class PhysicalBehaviour;
class WireBehaviour;

// The logic link a data cable carries: once both ends are placed it checks the two
// sockets and joins the output to the input; removing the cable undoes the link.
class DataWire : public engine::Behaviour {
 public:
  static constexpr float kRestoreDelaySeconds = 0.01f;  // real time

  engine::Ref<WireBehaviour> wireBehaviour;
  // Where the cable was started and where it ended.
  engine::Ref<LogicSocket> firstSocket;
  engine::Ref<LogicSocket> secondSocket;
  // A restored link waits for its sockets; no checks meanwhile.
  bool creatingBySave = false;

  void OnConnect();
  // Why a cable from `first` to `second` may not link them; empty when it may.
  static std::string Refusal(const LogicSocket* first, const LogicSocket* second);
  // Finds the sockets of a restored link by their keys once the restored objects have
  // made them. The caller owns the routine.
  engine::Routine DelayedConnection(PhysicalBehaviour* from, PhysicalBehaviour* to, std::string outKey,
                                    std::string inKey);

  void OnDestroy() override;

 private:
  void Refuse(const std::string& message);
};

}  // namespace game
