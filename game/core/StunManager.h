#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Vignette.h"
#include "engine/render/Volume.h"

namespace game {

// A full-screen stun: the scene's vignette rises and falls while a beep loops and fades
// on the audio service's own source. One stun at a time.
class StunManager : public engine::Behaviour {
 public:
  // The share of a stun spent rising; the rest is the fall.
  static constexpr float kRiseShare = 0.2f;

  engine::AudioClip::Ptr beepClip;
  engine::Ref<engine::Volume> volume;
  // The volume profile's vignette, looked up at creation; none without one.
  engine::Vignette* vignette = nullptr;
  bool isAlreadyStunned = false;

  static inline StunManager* Instance = nullptr;

  StunManager() = default;
  // A copy looks up its own vignette.
  StunManager(const StunManager& other);
  StunManager& operator=(const StunManager& other);

  void Awake() override;
  void OnDestroy() override;

  // Without a stun manager in the scene the call is dropped.
  static void CallStun(float duration, float vignetteIntensity);

 private:
  engine::Routine StunRoutine(float duration, float vignetteIntensity);
  void SetIntensity(float value);
};

}  // namespace game
