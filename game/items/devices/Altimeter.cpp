/*
 * Each frame the target's rounded height goes to the label, the output socket and the needle,
 * whose turn depends on the change since the frame before.
 */
#include "game/items/devices/Altimeter.h"

#include <algorithm>
#include <cmath>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "game/core/GlobalVars.h"
#include "game/items/devices/LogicBlocks.h"

namespace game {

using namespace logicblocks;

void Altimeter::Start() {
  output = OriginOutput(logicBase.get(), 1);
  if (!target) target = transform();
  if (GlobalVars* vars = GlobalVars::Instance()) groundLevel = vars->groundLevel;
  // Starting from the real height keeps the needle from jumping on the first frame.
  lastHeight = Height();
}

float Altimeter::Height() const { return target ? RoundHalfEven(target->position().y - groundLevel) : 0; }

void Altimeter::Update() {
  if (!target) return;
  float height = Height();
  currentHeight = height;
  UpdateDisplay(height);
  SendNumber(output.get(), height);
  RotateNeedle(height);
}

void Altimeter::UpdateDisplay(float height) {
  if (altitudeText) altitudeText->text = WholeText(height) + labelAddition;
}

void Altimeter::RotateNeedle(float height) {
  needleAngle += (height - lastHeight) * rotationSpeed * engine::Time::deltaTime();
  // Brings the angle into one turn, -10 becoming 350; the clamp catches what float rounding leaves
  // just outside.
  needleAngle -= 360.0f * std::floor(needleAngle / 360.0f);
  needleAngle = std::clamp(needleAngle, 0.0f, 360.0f);
  if (needle) needle->SetLocalEulerAngles({0, 0, -needleAngle});
  lastHeight = height;
}

}  // namespace game
