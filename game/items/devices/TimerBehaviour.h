/*
 * Declares a countdown device whose timing, signal, light and beep are set through its fields,
 * with the running state kept in two flags.
 */
#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/SignalSource.h"
#include "game/core/StoredData.h"

namespace game {

// Counts down its number parameter in seconds once activated, filling its bar, then
// sends one pulse and fades the bar away.
class TimerBehaviour : public engine::Behaviour {
 public:
  static constexpr float kFadeSeconds = 0.5f;

  // Without it the countdown lasts 0 seconds.
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  engine::Ref<StoredData> storedData;
  std::string storedDataKey;
  // The bar whose x scale grows from 0 to 1; it is optional, and the countdown works without it.
  engine::Ref<engine::GameObject> sliderObject;
  engine::Ref<SignalSource> signalSource;
  engine::Ref<engine::GameObject> indicatorLight;
  // Seconds the indicator light stays on after the signal.
  float indicatorTime = 0.15f;
  engine::AudioClip::Ptr signalSound;
  engine::Ref<engine::AudioSource> audioSource;
  // True from activation until Finish has sent the signal; already false during the fade, so a new
  // count can begin then.
  bool isCounting = false;
  bool beepSoundState = false;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void Start() override;

  void Interact();
  void TurnBeepSound();
  void UpdateBeepSoundState();
  void HideSlider();

 private:
  void SetBarOpacity(float alpha);
  float BarOpacity() const;
  void Finish();
};

}  // namespace game
