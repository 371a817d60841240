/*
 * Shows a number as decimal text without an exponent.
 */
#include "game/tools/SliderText.h"

#include <charconv>

#include "engine/object/ComponentRegistry.h"

namespace game {

void SliderText::Reflect(engine::ComponentType& t) { t.Op("ChangeValue", &SliderText::ChangeValue); }

void SliderText::ChangeValue(float value) {
  if (_text) _text->text = PlainDecimal(value);
}

std::string SliderText::PlainDecimal(float value) {
  // Fixed notation spells out leading zeros, so the tiniest floats take nearly 50 characters; 64
  // fits any float.
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(text, end);
}

}  // namespace game
