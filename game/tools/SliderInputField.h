#pragma once
#include "engine/object/Behaviour.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"

namespace game {

// A slider paired with an input field that shows its value and can set it.
class SliderInputField : public engine::Behaviour {
 public:
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::InputField> inputField;
  bool roundToInt = true;
  bool setSliderValueOnStart = false;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;

  // The input read as a decimal number, 0 when it is not one.
  void ChangeSliderValue();
  void SetTextValue(float value);
};

}  // namespace game
