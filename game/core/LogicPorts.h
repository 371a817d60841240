#pragma once
#include <functional>

#include "engine/object/Object.h"

namespace game {

class LogicComponentBase;
class LogicSocket;

// The data-cable sockets that core items own on a logic host: a signal source's Bool output
// and a parameter's Number input. Hosts and sockets belong to the logic system above core
// (items/devices); LogicComponentBase.cpp fills these when it is linked in, which it is
// wherever a host exists. Unfilled, no socket is made.
class LogicPorts {
 public:
  using AddOutput = std::function<engine::Ref<LogicSocket>(LogicComponentBase& host, float scaleFactor)>;
  using AddInput =
      std::function<void(LogicComponentBase& host, float scaleFactor, std::function<void(float)> onNumber)>;
  using Send = std::function<void(LogicSocket& output, bool state)>;

  // A Bool output on the host; none when the scene has no socket template for it.
  static AddOutput& AddBoolOutput();
  // A Number input on the host that hands on each number it receives; a value of the
  // wrong type hands on nothing.
  static AddInput& AddNumberInput();
  // Sends a Bool from an output made by AddBoolOutput.
  static Send& SendBool();
};

}  // namespace game
