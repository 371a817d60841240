#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ParameterBehaviour.h"

namespace game {

// A switchable lamp: its light's intensity is the number parameter, its bulb a pale tint
// of the colour parameter; it may flicker now and then, and once broken it stays dark.
class LampBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _light;
  engine::Ref<engine::Light2D> _lightComponent;
  bool hasSound = false;
  engine::AudioClip::Ptr workingSound;
  engine::AudioClip::Ptr turnSound;
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  engine::Ref<ParameterBehaviour> _parameterBehaviour;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  bool randomFlickerEnabled = false;
  engine::Vec2 flickerInterval{1, 5};
  engine::Vec2 flickerCountRange{1, 3};
  engine::Vec2 fadeDurationRange{0.2f, 0.5f};
  bool isBroken = false;
  engine::Coroutine _flickerCoroutine;
  float _originalIntensity = 0;
  engine::Ref<engine::AudioSource> audioSource;

  static void Reflect(engine::ComponentType& t);

  bool isLit() const { return _light && _light->activeSelf(); }
  void Interact();
  void Break();
  void UpdateIntensity();
  void UpdateColor();
  engine::Routine RandomFlicker();

  void Start() override;

 private:
  void StopFlicker();
  engine::Routine Fade(float from, float to, float seconds);
};

}  // namespace game
