#pragma once
#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/Image.h"

namespace game {

// Colours a toggle's picture by its state, for toggles set from code without their
// change event.
class DynamicToggleColor : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> image;
  engine::Color enabledColor = engine::Color::white();
  engine::Color disabledColor = engine::Color(0.55f, 0.55f, 0.55f, 1.0f);

  void ChangeColor(bool value) {
    if (image) image->color = value ? enabledColor : disabledColor;
  }
};

}  // namespace game
