#pragma once
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/core/ToggleLook.h"

namespace game {

// Colours a toggle's picture by its state, also for toggles set from code without their
// change event, and can switch other toggles off or on with it.
class DynamicToggleColor : public engine::Behaviour, public ToggleLook {
 public:
  // The toggle on the same object when none.
  engine::Ref<engine::Toggle> toggleToCheck;
  engine::Ref<engine::Image> toggleSprite;
  engine::Color enabledColor = engine::Color::white();
  engine::Color disabledColor = engine::Color(0.55f, 0.55f, 0.55f, 1.0f);
  std::vector<engine::Ref<engine::Toggle>> disableOtherToggles;
  std::vector<engine::Ref<engine::Toggle>> enableOtherToggles;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void OnEnable() override;

  void ChangeColor(bool value) override;
  void DisableOtherOnTrue(bool value);
  void EnableOtherOnFalse(bool value);

 private:
  void FindToggle();
};

}  // namespace game
