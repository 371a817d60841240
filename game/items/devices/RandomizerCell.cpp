/*
 * Draws a random number between two received ones and sends it rounded. The input handlers only
 * store aValue and bValue, so a new input sends nothing by itself. Interact makes the draw and
 * hands it to Send, which transmits the result and shows it.
 */
#include "game/items/devices/RandomizerCell.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "game/items/devices/LogicBlocks.h"
#include "game/items/devices/NumberCell.h"

namespace game {

using namespace logicblocks;

void RandomizerCell::Reflect(engine::ComponentType& t) { t.Op("Interact", &RandomizerCell::Interact); }

float RandomizerCell::RoundHalfEven(float value) { return logicblocks::RoundHalfEven(value); }

void RandomizerCell::Awake() {
  LogicComponentBase* host = logicBase.get();
  inputA = MakeInput(this, host, PointOf(inputAPoint), LogicSocketType::Number, kSocketScale, false,
                     &RandomizerCell::OnInputAChanged);
  inputB = MakeInput(this, host, PointOf(inputBPoint), LogicSocketType::Number, kSocketScale, false,
                     &RandomizerCell::OnInputBChanged);
  output = MakeOutput(host, PointOf(outputPoint), LogicSocketType::Number, kSocketScale);
}

void RandomizerCell::OnInputAChanged(const LogicValuePtr& value) {
  // A value that is not a number leaves the stored one as it was.
  if (const NumberValue* n = AsNumber(value)) aValue = n->Value;
}

void RandomizerCell::OnInputBChanged(const LogicValuePtr& value) {
  if (const NumberValue* n = AsNumber(value)) bValue = n->Value;
}

void RandomizerCell::Interact() {
  // Sorting the bounds lets the inputs come either way round: 7 and 3 draw from 3 to 7.
  Send(engine::Random::Range(std::min(aValue, bValue), std::max(aValue, bValue)));
}

void RandomizerCell::Send(float drawn) {
  // Rounded before both uses, so the display shows the number that was sent and not the raw draw.
  float value = RoundHalfEven(drawn);
  if (output) output->TransmitValue(std::make_shared<NumberValue>(value));
  if (display) display->text = NumberCell::FormatNumber(value);
}

}  // namespace game
