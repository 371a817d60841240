#pragma once
#include "engine/base/Event.h"
#include <memory>
#include <string>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The in-game pause and slow motion, both through the engine's time scale, with the
// pause button's icon, the speed label and the effects pitch following it.
class TimeManager : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> timePercent;
  bool slowMo = false;
  std::shared_ptr<engine::Sprite> resumedSprite;
  std::shared_ptr<engine::Sprite> pausedSprite;
  engine::Ref<engine::Image> pausedImage;
  float savedTimeScale = 1.0f;
  std::string effectPitchParametre = "EffectsPitch";
  engine::AudioMixerGroup* effectsMixerGroup = nullptr;

  static inline TimeManager* Instance = nullptr;
  // Percent of normal speed in slow motion; the options set it.
  static inline float slowMotionValue = 20.0f;
  // True only while the player's pause is on; slow motion and ForcePause leave it off.
  static inline bool isPaused = false;
  // Raised after every change of the time state that the speed label shows, so that
  // captions made in the scene (the pause button's) follow pauses from anywhere.
  engine::Event<> onTimeStateChanged;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Resume();
  void SlowTime();
  // Stops time, or starts it again when it is stopped. A drag in progress ends first:
  // a drag on a joint cannot go on without physics, nor a carried one with it.
  void ChangeTime();
  void CalculatePercent();
  // Stops time for a span of its own (true) and brings back the scale it found (false),
  // leaving the pause button and label as they are.
  void ForcePause(bool value);

 private:
  void SetIcon(const std::shared_ptr<engine::Sprite>& sprite);
};

}  // namespace game
