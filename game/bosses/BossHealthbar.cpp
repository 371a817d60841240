/*
 * Shows, updates and fades out a boss's bar. Missing widgets are skipped one by one, so the labels
 * still appear when there is no slider.
 */
#include "game/bosses/BossHealthbar.h"

#include "engine/object/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
constexpr float kFadeSeconds = 3.0f;
}

void BossHealthbar::ActivateHealthBar(float health) {
  if (engine::CanvasGroup* group = healthbarCanvasGroup.get()) group->alpha = 1;
  if (engine::Text* label = bossLabelText.get()) label->text = bossLabel;
  if (engine::Text* line = bossDescriptionLabel.get()) line->text = bossDescription;
  engine::Slider* slider = healthBarSlider.get();
  if (!slider) return;
  // The maximum goes first, so the slider already has room for the full value when it arrives.
  slider->SetMaxValue(health);
  slider->SetValue(health);
  slider->gameObject()->SetActive(true);
}

void BossHealthbar::UpdateSlider(float value) {
  if (engine::Slider* slider = healthBarSlider.get()) slider->SetValue(value);
}

void BossHealthbar::DeactivateHealthBar() {
  engine::CanvasGroup* group = healthbarCanvasGroup.get();
  if (!group) return;
  engine::Ref<engine::CanvasGroup> ref = group;
  engine::Ref<engine::Slider> slider = healthBarSlider;
  // The fade starts from the current alpha. Only the slider's object is switched off at the end;
  // the labels just stay transparent until ActivateHealthBar sets alpha back to 1.
  engine::Tweens::To<float>([ref] { return ref ? ref->alpha : 0.0f; },
                            [ref](float a) {
                              if (ref) ref->alpha = a;
                            },
                            0.0f, kFadeSeconds, group)
      .OnComplete([slider] {
        if (slider) slider->gameObject()->SetActive(false);
      });
}

}  // namespace game
