/*
 * Slider moves and outside calls meet in SetColor, which stores the colour, updates the view and
 * then raises the event. ShowColor sets the sliders without notifying, so that update does not
 * come back through SetChannel.
 */
#include "game/core/ColorPicker.h"

namespace game {

void ColorPicker::Awake() {
  for (int i = 0; i < 3; ++i)
    if (channels[i]) listeners_[i] = channels[i]->onValueChanged.Add([this, i](float v) { SetChannel(i, v); });
  ShowColor();
}

void ColorPicker::OnDestroy() {
  for (int i = 0; i < 3; ++i)
    if (channels[i]) channels[i]->onValueChanged.Remove(listeners_[i]);
}

void ColorPicker::SetColor(engine::Color value) {
  if (value == color_) return;
  color_ = value;
  ShowColor();
  onColorChanged.Invoke(value);
}

void ColorPicker::SetChannel(int index, float value) {
  // Starting from the current colour leaves the other channels unchanged.
  engine::Color c = color_;
  (index == 0 ? c.r : index == 1 ? c.g : c.b) = value;
  SetColor(c);
}

void ColorPicker::ShowColor() {
  if (preview) preview->color = color_;
  const float values[3] = {color_.r, color_.g, color_.b};
  for (int i = 0; i < 3; ++i)
    if (channels[i]) channels[i]->SetValueWithoutNotify(values[i]);
}

}  // namespace game
