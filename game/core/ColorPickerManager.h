#pragma once
#include <functional>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/ColorPicker.h"

namespace game {

// The shared colour-picker panel with its confirm and cancel buttons. Callers bind the
// buttons first (ConfigureButtons), then open the picker.
class ColorPickerManager : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> colorPickerObject;
  engine::Ref<ColorPicker> colorPickerBehaviour;
  engine::Ref<engine::Button> posButton;
  engine::Ref<engine::Button> negButton;

  // The scene's colour picker; a later one replaces it.
  static inline ColorPickerManager* Instance = nullptr;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void OnDestroy() override;

  // The action hears every change after the start colour, not the start colour itself.
  void OpenPicker(std::function<void(engine::Color)> onColorChangedAction, engine::Color startColor);
  void ConfigureButtons(std::function<void()> posButtonEvent, std::function<void()> negButtonEvent);
  void ClosePicker();

 private:
  void Rebind(engine::Button* button, std::function<void()> action);
};

}  // namespace game
