#include "game/core/ColorPicker.h"

namespace game {

void ColorPicker::SetColor(engine::Color value) {
  if (value == color_) return;
  color_ = value;
  onColorChanged.Invoke(value);
}

}  // namespace game
