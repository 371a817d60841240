/*
 * One picker panel serves many callers in turn. ConfigureButtons replaces the previous caller's
 * button actions, OpenPicker shows the panel and adds the colour listener, and either button also
 * closes the panel through ClosePicker.
 */
#include "game/core/ColorPickerManager.h"

#include "engine/object/ComponentRegistry.h"

namespace game {

void ColorPickerManager::Reflect(engine::ComponentType& t) { t.Op("ClosePicker", &ColorPickerManager::ClosePicker); }

void ColorPickerManager::Awake() { Instance = this; }

void ColorPickerManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ColorPickerManager::OpenPicker(std::function<void(engine::Color)> onColorChangedAction, engine::Color startColor) {
  if (!colorPickerBehaviour) return;
  // This has to come before the new listener is added, or the caller would hear its own start
  // colour as a change.
  colorPickerBehaviour->SetColor(startColor);
  if (colorPickerObject) colorPickerObject->SetActive(true);
  if (onColorChangedAction) colorPickerBehaviour->onColorChanged.Add(std::move(onColorChangedAction));
}

void ColorPickerManager::Rebind(engine::Button* button, std::function<void()> action) {
  if (!button) return;
  button->onClick.Clear();
  if (action) button->onClick.Add(std::move(action));
  // The handle reads null if the manager is destroyed before the button is clicked.
  engine::Ref<ColorPickerManager> self = this;
  button->onClick.Add([self] {
    if (self) self->ClosePicker();
  });
}

void ColorPickerManager::ConfigureButtons(std::function<void()> posButtonEvent, std::function<void()> negButtonEvent) {
  Rebind(posButton.get(), std::move(posButtonEvent));
  Rebind(negButton.get(), std::move(negButtonEvent));
}

void ColorPickerManager::ClosePicker() {
  if (colorPickerObject) colorPickerObject->SetActive(false);
  // Listeners left here would go on hearing the next caller's colours.
  if (colorPickerBehaviour) colorPickerBehaviour->onColorChanged.Clear();
}

}  // namespace game
