/*
 * Small helpers that let logic blocks make sockets and send numbers without checking for a missing
 * host, point, socket or text themselves: each absence ends in a fallback, a null or no action.
 */
#include "game/items/devices/LogicBlocks.h"

#include <cmath>

#include "engine/object/GameObject.h"

namespace game::logicblocks {

engine::Vec3 PointOf(const engine::Ref<engine::Transform>& point, engine::Vec3 fallback) {
  return point ? point->localPosition() : fallback;
}

const NumberValue* AsNumber(const LogicValuePtr& value) { return dynamic_cast<const NumberValue*>(value.get()); }

// Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
float RoundHalfEven(float value) { return std::nearbyint(value); }

LogicSocket* OriginOutput(LogicComponentBase* host, float scale) {
  return host ? host->AddSocket({}, LogicSocketType::Number, SocketDirection::Output, scale) : nullptr;
}

void SendNumber(LogicSocket* output, float value) {
  if (output) output->TransmitValue(std::make_shared<NumberValue>(value));
}

// The cast cuts towards zero, so 2.9 gives "2"; round first where the nearest number is wanted.
std::string WholeText(float value) { return std::to_string(static_cast<long long>(value)); }

void ToggleShown(engine::Text* text) {
  if (text) text->gameObject()->SetActive(!text->gameObject()->activeSelf());
}

}  // namespace game::logicblocks
