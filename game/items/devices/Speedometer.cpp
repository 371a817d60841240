/*
 * Reads a rigidbody's speed each frame, rounds it once, and feeds the same whole number to the
 * text, the needle and the logic output, so the three agree. Without a target none of them is
 * updated.
 */
#include "game/items/devices/Speedometer.h"

#include <algorithm>
#include <cmath>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "game/core/GlobalVars.h"
#include "game/items/devices/LogicBlocks.h"

namespace game {

using namespace logicblocks;

void Speedometer::Reflect(engine::ComponentType& t) { t.Op("Interact", &Speedometer::Interact); }

void Speedometer::Start() { output = OriginOutput(logicBase.get(), 1); }

void Speedometer::Update() {
  if (!target) return;
  currentSpeed = static_cast<int32_t>(RoundHalfEven(target->velocity().magnitude()));
  UpdateDisplay(currentSpeed);
  if (needle) {
    // With the default angles, 50 of 200 gives 0.25 and a needle at 135 - 270 * 0.25 = 67.5
    // degrees. Speeds above maxSpeed hold it at maxAngle.
    float f = std::clamp(static_cast<float>(currentSpeed) / maxSpeed, 0.0f, 1.0f);
    needle->SetLocalEulerAngles({0, 0, minAngle + (maxAngle - minAngle) * f});
  }
  SendNumber(output.get(), static_cast<float>(currentSpeed));
}

void Speedometer::UpdateDisplay(int32_t speed) {
  if (speedText) speedText->text = std::to_string(speed) + labelAddition;
}

void Speedometer::Interact() { ToggleShown(speedText.get()); }

}  // namespace game
