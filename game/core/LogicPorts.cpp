/*
 * Keeps each hook in a function-local static, empty until assigned and built on first use,
 * whatever the order of static initialisers.
 */
#include "game/core/LogicPorts.h"

namespace game {

LogicPorts::AddOutput& LogicPorts::AddBoolOutput() {
  static AddOutput add;
  return add;
}

LogicPorts::AddInput& LogicPorts::AddNumberInput() {
  static AddInput add;
  return add;
}

LogicPorts::Send& LogicPorts::SendBool() {
  static Send send;
  return send;
}

}  // namespace game
