/*
 * Each frame the object's own z rotation is wrapped to a signed whole angle, shown on the label
 * and sent through the output socket.
 */
#include "game/items/devices/AngleModule.h"

#include <algorithm>
#include <cmath>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "game/core/GlobalVars.h"
#include "game/items/devices/LogicBlocks.h"

namespace game {

using namespace logicblocks;

void AngleModule::Reflect(engine::ComponentType& t) { t.Op("Interact", &AngleModule::Interact); }

int32_t AngleModule::WrapAngle(float degrees) {
  // Taking off whole turns first handles negative angles and several turns alike: -190 becomes
  // 170, while 270 stays and turns into -90 below.
  float a = degrees - 360.0f * std::floor(degrees / 360.0f);
  a = std::clamp(a, 0.0f, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  return static_cast<int32_t>(RoundHalfEven(a));
}

void AngleModule::Start() { output = OriginOutput(logicBase.get(), 1); }

void AngleModule::Update() {
  // The target is just an on switch; its angle is not read.
  if (!target) return;
  currentAngle = WrapAngle(transform()->eulerAngles().z);
  UpdateDisplay(currentAngle);
  SendNumber(output.get(), static_cast<float>(currentAngle));
}

void AngleModule::UpdateDisplay(int32_t angle) {
  if (speedText) speedText->text = std::to_string(angle) + labelAddition;
}

void AngleModule::Interact() { ToggleShown(speedText.get()); }

}  // namespace game
