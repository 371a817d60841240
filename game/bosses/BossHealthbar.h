#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

// A boss's health bar: its name, its line under the name and the bar itself.
class BossHealthbar : public engine::Behaviour {
 public:
  std::string bossLabel, bossDescription;
  engine::Ref<engine::Slider> healthBarSlider;
  engine::Ref<engine::Text> bossLabelText, bossDescriptionLabel;
  // Without one the bar never fades out.
  engine::Ref<engine::CanvasGroup> healthbarCanvasGroup;

  void ActivateHealthBar(float health);
  void UpdateSlider(float value);
  // Fades the bar out over 3 s of game time, then hides it.
  void DeactivateHealthBar();
};

}  // namespace game
