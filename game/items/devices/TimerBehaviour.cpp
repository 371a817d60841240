/*
 * Runs a one-shot countdown whose clock is the tween that widens the bar, or a plain delayed call
 * when there is no bar. Either way Finish sends the signal, plays the optional beep, flashes the
 * light and starts the fade, after which HideSlider readies the bar for the next run. isCounting
 * guards the countdown but not the fade.
 */
#include "game/items/devices/TimerBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace game {

void TimerBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &TimerBehaviour::Interact);
  t.Op("TurnBeepSound", &TimerBehaviour::TurnBeepSound);
  t.Op("UpdateBeepSoundState", &TimerBehaviour::UpdateBeepSoundState);
  t.Op("HideSlider", &TimerBehaviour::HideSlider);
}

void TimerBehaviour::Awake() { HideSlider(); }

void TimerBehaviour::Start() {
  audioSource = GetComponent<engine::AudioSource>();
  UpdateBeepSoundState();
}

// Without stored data the beep reads as off.
void TimerBehaviour::UpdateBeepSoundState() { beepSoundState = storedData && storedData->GetBool(storedDataKey); }

void TimerBehaviour::TurnBeepSound() {
  beepSoundState = !beepSoundState;
  if (storedData) storedData->SetBool(storedDataKey, beepSoundState);
}

void TimerBehaviour::SetBarOpacity(float alpha) {
  if (!sliderObject) return;
  if (auto* bar = sliderObject->GetComponent<engine::SpriteRenderer>()) bar->color.a = alpha;
}

float TimerBehaviour::BarOpacity() const {
  auto* bar = sliderObject ? sliderObject->GetComponent<engine::SpriteRenderer>() : nullptr;
  return bar ? bar->color.a : 1.0f;
}

// Zero width is where the next countdown starts growing from, and opacity must return to 1 because
// the fade leaves it at 0.
void TimerBehaviour::HideSlider() {
  if (!sliderObject) return;
  SetBarOpacity(1);
  float side = transform()->localScale().x > 0 ? 1.0f : -1.0f;
  sliderObject->transform()->SetLocalScale({0, side, 0});
}

void TimerBehaviour::Interact() {
  // Activations during a count are ignored; they neither restart nor extend it.
  if (isCounting) return;
  isCounting = true;
  if (!sliderObject) {
    float seconds = parameterBehaviour ? parameterBehaviour->_float : 0.0f;
    engine::Ref<TimerBehaviour> self = this;
    engine::Tweens::DelayedCall(seconds, [self] {
      // The reference is checked because the timer may be destroyed before the delay runs out.
      if (self) self->Finish();
    }, false, this);
    return;
  }
  // Finish allows a new count while the last fade is still running. That fade shares this target
  // and would go on dimming the bar, then reset its width, so it is ended first.
  engine::Tweens::Kill(sliderObject.get(), true);
  engine::Transform* bar = sliderObject->transform();
  float seconds = parameterBehaviour ? parameterBehaviour->_float : 0.0f;
  engine::Ref<TimerBehaviour> self = this;
  // Growth is linear, so the width shows the elapsed share: 1 second into a 4 second count it is
  // 0.25.
  engine::Tweens::To<float>([bar] { return bar->localScale().x; },
                            [bar](float x) {
                              engine::Vec3 s = bar->localScale();
                              bar->SetLocalScale({x, s.y, s.z});
                            },
                            1.0f, seconds, sliderObject.get())
      .SetEase(engine::EaseType::Linear)
      .OnComplete([self] {
        if (self) self->Finish();
      });
}

void TimerBehaviour::Finish() {
  if (signalSource) signalSource->TurnSignal(true);
  // Cleared only after the signal is sent, so an activation that loops back during TurnSignal is
  // ignored.
  isCounting = false;
  if (audioSource && beepSoundState && signalSound) audioSource->PlayOneShot(signalSound);
  if (engine::GameObject* light = indicatorLight.get()) {
    light->SetActive(true);
    engine::Ref<engine::GameObject> lightRef = light;
    engine::Tweens::DelayedCall(indicatorTime, [lightRef] {
      if (lightRef) lightRef->SetActive(false);
    }, false, this);
  }
  if (!sliderObject) return;
  engine::Ref<TimerBehaviour> self = this;
  // Tied to the bar as its target, which is how Interact finds and ends this fade.
  engine::Tweens::To<float>([self] { return self ? self->BarOpacity() : 0.0f; },
                            [self](float a) {
                              if (self) self->SetBarOpacity(a);
                            },
                            0.0f, kFadeSeconds, sliderObject.get())
      .OnComplete([self] {
        if (self) self->HideSlider();
      });
}

}  // namespace game
