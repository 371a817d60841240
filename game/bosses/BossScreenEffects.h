#pragma once
#include "engine/object/Object.h"
#include "engine/object/Routine.h"
#include "engine/render/ChromaticAberration.h"
#include "engine/render/Vignette.h"
#include "engine/render/Volume.h"

namespace game {

// The darkened edges and colour fringes a boss throws over the screen in its breakdown
// and takes away after its death: the vignette and chromatic-aberration overrides of the
// map's post-processing volume. Without a volume holding both there is nothing to drive.
class BossScreenEffects {
 public:
  // Keeps the volume when its profile has both overrides and sets both intensities to 0.
  void Take(engine::Volume* volume);
  bool IsSet() const { return Vignette() && Aberration(); }
  engine::Vignette* Vignette() const;
  engine::ChromaticAberration* Aberration() const;

  void SetActive(bool on);
  void Set(float vignette, float aberration);

  // Switches both on and ramps them up to (vignetteTop, aberrationTop) over `seconds` of
  // real time, then sets (vignetteEnd, aberrationEnd).
  static engine::Routine Ramp(BossScreenEffects effects, float seconds, float vignetteTop, float aberrationTop,
                              float vignetteEnd, float aberrationEnd);
  // Each real-time frame both move toward 0 by the share elapsed / seconds of their
  // current value; then both are 0 and switched off.
  static engine::Routine FadeOut(BossScreenEffects effects, float seconds);

 private:
  engine::Ref<engine::Volume> _volume;
};

}  // namespace game
