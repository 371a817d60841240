/*
 * Links a slider and a text field: typed text is parsed into the slider's value, and a number
 * handed in is written back as text.
 */
#include "game/tools/SliderInputField.h"

#include <charconv>
#include <cmath>

#include "engine/object/ComponentRegistry.h"
#include "game/tools/SliderText.h"

namespace game {

void SliderInputField::Reflect(engine::ComponentType& t) {
  t.Op("ChangeSliderValue", &SliderInputField::ChangeSliderValue);
  t.Op("SetTextValue", &SliderInputField::SetTextValue);
}

void SliderInputField::Awake() {
  if (setSliderValueOnStart) ChangeSliderValue();
}

void SliderInputField::ChangeSliderValue() {
  if (!slider) return;
  float value = 0.0f;
  if (inputField) {
    std::string text = inputField->text();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must parse: "12abc" stops early and gives 0, while "inf" parses but is not
    // finite.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) value = 0.0f;
  }
  slider->SetValue(value);
}

void SliderInputField::SetTextValue(float value) {
  // Halves go to the even neighbour in the default rounding mode: 2.5 becomes 2.
  if (roundToInt) value = std::nearbyint(value);
  if (inputField) inputField->SetTextWithoutNotify(SliderText::PlainDecimal(value));
}

}  // namespace game
